#pragma once
// The program's list: elements held by value in a std::list, with a remembered cursor so that
// walking by increasing index, or returning to a nearby element, costs the distance moved
// rather than a walk from the start (and reaching an element near either end costs no more
// than its distance from that end). Element addresses stay stable while they are listed.
// Derived lists decide what a default element looks like by overriding NewItem.

#include <atomic>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <utility>

template <typename T>
class KettObj {
public:
    KettObj() : cursor_(items_.end()) { Restructured(); }
    KettObj(const KettObj& other) : items_(other.items_), cursor_(items_.end()) {
        Restructured();
        RestoreIndex(other.index_);
    }
    KettObj& operator=(const KettObj& other) {
        if (this != &other) {
            Restructured();
            items_ = other.items_;
            cursor_ = items_.end();
            index_ = 0;
            RestoreIndex(other.index_);
        }
        return *this;
    }
    virtual ~KettObj() = default;

    // A newly allocated default element; the caller owns it.
    virtual T* NewItem() { return new T(); }

    int Count() const { return static_cast<int>(items_.size()); }
    T& Current() { return *cursor_; }
    const T& Current() const { return *cursor_; }
    int Index() const { return index_; }
    // Changes whenever elements are added or removed, and differs between lists, so that a
    // table of element addresses can tell it is out of date.
    std::uint64_t StructureVersion() const { return version_; }

    bool Select(int n) {
        if (n == 0) {
            cursor_ = items_.begin();
            index_ = 0;
            return !items_.empty();
        }
        if (n < 0 || n >= Count()) return false;
        // From the start or the end when either lies nearer than the cursor.
        const int fromCursor = n > index_ ? n - index_ : index_ - n;
        if (n < fromCursor) {
            cursor_ = items_.begin();
            index_ = 0;
        } else if (Count() - 1 - n < fromCursor) {
            cursor_ = std::prev(items_.end());
            index_ = Count() - 1;
        }
        std::advance(cursor_, n - index_);
        index_ = n;
        return true;
    }

    bool SelectGrowing(int n) {
        if (n < 0) return false;
        if (n < Count()) return Select(n);
        while (Count() <= n) AppendDefault();
        cursor_ = std::prev(items_.end());
        index_ = Count() - 1;
        return true;
    }

    // The element steps places after the cursor, or null past the end; the cursor stays.
    T* Ahead(int steps) {
        auto at = cursor_;
        for (int k = 0; k < steps && at != items_.end(); ++k) ++at;
        return at == items_.end() ? nullptr : &*at;
    }

    bool Next() {
        if (items_.empty() || index_ + 1 >= Count()) return false;
        ++cursor_;
        ++index_;
        return true;
    }

    void AppendNew() {
        AppendDefault();
        cursor_ = std::prev(items_.end());
        index_ = Count() - 1;
    }

    void InsertNew() {
        Restructured();
        std::unique_ptr<T> owned(NewItem());
        cursor_ = items_.insert(cursor_, std::move(*owned));  // the new element takes the index
    }

    bool DeleteCurrent() {
        Restructured();
        if (!items_.empty()) items_.erase(cursor_);
        cursor_ = items_.begin();
        index_ = 0;
        return !items_.empty();
    }

    // Deletes count elements from n on without walking back from the start: the cursor
    // stands on the element that followed them (same index), or on the last element.
    void DeleteRange(int n, int count) {
        if (count <= 0 || !Select(n)) return;
        Restructured();
        auto last = cursor_;
        for (int k = 0; k < count && last != items_.end(); ++k) ++last;
        cursor_ = items_.erase(cursor_, last);
        if (cursor_ == items_.end() && !items_.empty()) {
            cursor_ = std::prev(items_.end());
            index_ = Count() - 1;
        } else if (items_.empty()) {
            index_ = 0;
        }
    }

    void DeleteAll() {
        Restructured();
        items_.clear();
        cursor_ = items_.begin();
        index_ = 0;
    }

    // Element n, moving the cursor there; n must be valid.
    T& operator[](int n) {
        Select(n);
        return *cursor_;
    }

    // Plain iteration that leaves the cursor alone.
    typename std::list<T>::iterator begin() { return items_.begin(); }
    typename std::list<T>::iterator end() { return items_.end(); }
    typename std::list<T>::const_iterator begin() const { return items_.begin(); }
    typename std::list<T>::const_iterator end() const { return items_.end(); }

protected:
    // A list whose default element needs no NewItem of its own, or only finishing touches, says
    // so here: its new elements are then made in place and finished by FinishNewItem, instead of
    // being made by NewItem and copied into the list (for large elements that costs their size
    // again, for small ones the allocations).
    virtual bool MakesNewItemsInPlace() const { return false; }
    virtual void FinishNewItem(T&) {}

private:
    void AppendDefault() {
        Restructured();
        if (MakesNewItemsInPlace()) {
            items_.emplace_back();
            try {
                FinishNewItem(items_.back());
            } catch (...) {
                items_.pop_back();
                throw;
            }
        } else {
            std::unique_ptr<T> made(NewItem());
            items_.push_back(std::move(*made));
        }
        if (items_.size() == 1) {
            cursor_ = items_.begin();
            index_ = 0;
        }
    }
    void RestoreIndex(int n) {
        cursor_ = items_.begin();
        index_ = 0;
        if (n > 0 && n < Count()) Select(n);
    }

    void Restructured() {
        static std::atomic<std::uint64_t> next{1};
        version_ = next++;
    }

    std::list<T> items_;
    typename std::list<T>::iterator cursor_;
    int index_ = 0;
    std::uint64_t version_ = 0;
};

template <typename T>
class ListObj : public KettObj<T> {
public:
    ~ListObj() override = default;
};
