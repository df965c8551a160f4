#include "preview/coefficient_window.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

namespace quillmark {
namespace {

// Handed to libjpeg as an opaque jvirt_barray_ptr.
struct Window {
    JBLOCKARRAY rows;     // the rows in the window, in picture order
    JDIMENSION rowCount;  // rows the window holds
    JDIMENSION blocksPerRow;
    JDIMENSION pictureRows;  // rows of the whole array
    JDIMENSION firstRow;     // picture row of rows[0]
};

void clearRows(const Window& window, JDIMENSION from, JDIMENSION to) {
    for (JDIMENSION i = from; i < to; ++i) {
        std::memset(window.rows[i], 0, window.blocksPerRow * sizeof(JBLOCK));
    }
}

jvirt_barray_ptr requestWindow(j_common_ptr info, int pool, boolean /*preZero*/,
                               JDIMENSION blocksPerRow, JDIMENSION pictureRows,
                               JDIMENSION maxAccess) {
    auto* window = static_cast<Window*>(info->mem->alloc_small(info, pool, sizeof(Window)));
    window->rowCount = std::min(maxAccess, pictureRows);
    window->blocksPerRow = blocksPerRow;
    window->pictureRows = pictureRows;
    window->firstRow = 0;
    window->rows = info->mem->alloc_barray(info, pool, blocksPerRow, window->rowCount);
    clearRows(*window, 0, window->rowCount);  // always zeroed: rows not yet read stay blank
    return reinterpret_cast<jvirt_barray_ptr>(window);
}

JBLOCKARRAY accessWindow(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION start,
                         JDIMENSION count, boolean /*writable*/) {
    Window& window = *reinterpret_cast<Window*>(array);
    if (start < window.firstRow || count > window.rowCount || start + count > window.pictureRows) {
        info->err->msg_code = JERR_BAD_VIRTUAL_ACCESS;
        info->err->error_exit(info);
    }
    const JDIMENSION end = window.firstRow + window.rowCount;
    if (start + count > end) {
        // Rows from `start` to the window's end stay; the rows before are done with.
        const JDIMENSION kept = start < end ? end - start : 0;
        std::rotate(window.rows, window.rows + (window.rowCount - kept),
                    window.rows + window.rowCount);
        clearRows(window, kept, window.rowCount);
        window.firstRow = start;
    }
    return window.rows + (start - window.firstRow);
}

}  // namespace

void useForwardCoefficientWindows(jpeg_decompress_struct& info) {
    info.mem->request_virt_barray = requestWindow;
    info.mem->access_virt_barray = accessWindow;
}

}  // namespace quillmark
