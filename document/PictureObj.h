#pragma once
// A picture on the page. Its bytes are held only between the view storing the window and the
// writer writing it, or between the reader and the view building the window.

#include "document/QMDataIOObj.h"
#include "expr/FastString.h"
#include "expr/KettObj.h"

#include <cstdint>
#include <utility>
#include <vector>

class PictureObj : public QMDataIOObj {
public:
    virtual ~PictureObj() = default;

    ZTPStr Type;  // "Dib", "EnhMetaFile" or "XPM"
    uint32_t Size = 0;
    std::vector<unsigned char> Data;
    // Window rectangle in 1/96 inch, height before width; set by the view.
    int32_t WinXPos = 0;
    int32_t WinYPos = 0;
    int32_t WinHeight = 0;
    int32_t WinWidth = 0;

    // Size always follows the buffer.
    void SetData(std::vector<unsigned char> bytes) {
        Data = std::move(bytes);
        Size = static_cast<uint32_t>(Data.size());
    }
    void FreeData() {
        std::vector<unsigned char>().swap(Data);
        Size = 0;
    }
};

using PictureArrObj = ListObj<PictureObj>;
