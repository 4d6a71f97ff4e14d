/*
 * Keeps the links of the tree and recycles the memory of its nodes. Children and attributes hang
 * in singly linked lists with a pointer to the tail, so appending needs no walk over what is
 * already there, and each change has to leave head, tail and links agreeing. Memory of deleted
 * nodes goes onto a per-thread list that serves the next allocations, last freed first; a node may
 * thus be kept by another thread than the one that allocated it.
 */
#include "document/QMXmlNode.h"

#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_NODE_CACHE_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QM_NODE_CACHE_POISON 1
#endif
#ifdef QM_NODE_CACHE_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Laid over the first bytes of a freed node, so the list needs no memory of its own.
struct KeptNode {
    KeptNode* next;
};

// While kept a node is poisoned in sanitizer builds, so that a use after delete is still caught.
void Poison(KeptNode* node) {
#ifdef QM_NODE_CACHE_POISON
    ASAN_POISON_MEMORY_REGION(node, sizeof(QMXmlNode));
#else
    (void)node;
#endif
}

void Unpoison(KeptNode* node) {
#ifdef QM_NODE_CACHE_POISON
    ASAN_UNPOISON_MEMORY_REGION(node, sizeof(QMXmlNode));
#else
    (void)node;
#endif
}

// The freed nodes of one thread. Plain data, so that it stays usable while the thread ends:
// nodes freed after its nodes were given back (by objects that outlive it) go straight to the
// allocator.
struct NodeCache {
    static constexpr std::size_t MaxKept = 4096;
    KeptNode* first;
    std::size_t count;
    bool started;  // the releaser is registered
    bool closed;   // the thread is ending
};
thread_local NodeCache nodeCache{};

void* TakeNode() {
    KeptNode* node = nodeCache.first;
    if (!node) return nullptr;
    // Has to precede the read of node->next, which lies inside the poisoned bytes.
    Unpoison(node);
    nodeCache.first = node->next;
    --nodeCache.count;
    return node;
}

// Gives the kept nodes back to the allocator when the thread ends.
struct NodeCacheReleaser {
    ~NodeCacheReleaser() {
        nodeCache.closed = true;
        while (void* node = TakeNode()) ::operator delete(node);
    }
};

bool KeepNode(void* memory) {
    if (nodeCache.closed || nodeCache.count >= NodeCache::MaxKept) return false;
    if (!nodeCache.started) {
        // Constructed when the first node is kept, so a thread that never keeps one registers no
        // destructor.
        static thread_local NodeCacheReleaser releaser;
        (void)releaser;
        nodeCache.started = true;
    }
    auto* node = static_cast<KeptNode*>(memory);
    node->next = nodeCache.first;
    nodeCache.first = node;
    ++nodeCache.count;
    Poison(node);
    return true;
}

}  // namespace

void* QMXmlNode::operator new(std::size_t size) {
    if (size == sizeof(QMXmlNode))
        if (void* node = TakeNode()) return node;
    return ::operator new(size);
}

void QMXmlNode::operator delete(void* node, std::size_t size) noexcept {
    if (!node) return;
    // operator new hands out kept blocks unchecked, so a block of another size, as from a larger
    // derived class, must not enter the list.
    if (size == sizeof(QMXmlNode) && KeepNode(node)) return;
    ::operator delete(node);
}

QMXmlNode::QMXmlNode(QMXmlNode* parent, QMXmlNodeType type, const wchar_t* name,
                     const wchar_t* content, QMXmlProperty* properties, QMXmlNode* next)
    : type_(type), name_(name), content_(content) {
    if (properties) AddProperty(properties);
    if (parent)
        parent->AddChild(this);
    else
        next_ = next;
}

QMXmlNode::QMXmlNode(QMXmlNodeType type, const wchar_t* name, const wchar_t* content)
    : type_(type), name_(name), content_(content) {}

QMXmlNode::~QMXmlNode() {
    DeleteChildren();
    for (QMXmlProperty* property = properties_; property;) {
        QMXmlProperty* next = property->next_;
        delete property;
        property = next;
    }
}

void QMXmlNode::DeleteChildren() {
    for (QMXmlNode* child = children_; child;) {
        QMXmlNode* next = child->next_;
        delete child;
        child = next;
    }
    children_ = nullptr;
    lastChild_ = nullptr;
}

void QMXmlNode::AddChild(QMXmlNode* child) {
    if (lastChild_)
        lastChild_->next_ = child;
    else
        children_ = child;
    lastChild_ = child;
    child->parent_ = this;
    child->next_ = nullptr;
}

QMXmlNode* QMXmlNode::DetachLastChild() {
    QMXmlNode* before = nullptr;
    for (QMXmlNode* child = children_; child && child != lastChild_; child = child->next_) before = child;
    return DetachLastChild(before);
}

QMXmlNode* QMXmlNode::DetachLastChild(QMXmlNode* before) {
    QMXmlNode* last = lastChild_;
    if (!last) return nullptr;
    // A wrong hint only costs the walk: with children A, B, C and A passed as before, A's next is
    // B rather than C, so the other overload finds B and calls back with it. The hint is
    // dereferenced, so it must still be a live node.
    if (before ? before->next_ != last : children_ != last) return DetachLastChild();
    if (before)
        before->next_ = nullptr;
    else
        children_ = nullptr;
    lastChild_ = before;
    last->parent_ = nullptr;
    last->next_ = nullptr;
    return last;
}

QMXmlNode* QMXmlNode::DetachFirstChild() {
    QMXmlNode* first = children_;
    if (!first) return nullptr;
    children_ = first->next_;
    // An only child is both head and tail; a tail left pointing at it would make AddChild link
    // behind a node already given away.
    if (lastChild_ == first) lastChild_ = nullptr;
    first->parent_ = nullptr;
    first->next_ = nullptr;
    return first;
}

void QMXmlNode::AddProperty(const wchar_t* name, const wchar_t* value) {
    AddProperty(new QMXmlProperty(name, value));
}

void QMXmlNode::AddProperty(QMXmlProperty* property) {
    if (!property) return;
    if (lastProperty_)
        lastProperty_->next_ = property;
    else
        properties_ = property;
    // The attribute may head a chain: adding a, b, c linked together moves the tail from a on to
    // c.
    lastProperty_ = property;
    while (lastProperty_->next_) lastProperty_ = lastProperty_->next_;
}
