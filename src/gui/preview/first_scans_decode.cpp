#include "preview/coefficient_window.h"
#include "preview/preview_decoders.h"

namespace quillmark {
namespace {

// The components (as bits by index) whose first DC scan is the scan just started.
unsigned firstDcComponentsOfScan(const jpeg_decompress_struct& info) {
    unsigned components = 0;
    if (info.Ss == 0 && info.Ah == 0) {
        for (int i = 0; i < info.comps_in_scan; ++i) {
            components |= 1u << info.cur_comp_info[i]->component_index;
        }
    }
    return components;
}

}  // namespace

bool decodeFirstScans(JpegDecompressor& jpeg, QImage& image) {
    if (setjmp(jpeg.jump()) != 0) {
        return false;
    }
    chooseOutputColour(jpeg);
    jpeg->buffered_image = TRUE;
    jpeg->scale_num = 1;
    jpeg->scale_denom = 8;
    jpeg->do_block_smoothing = FALSE;  // at 1/8 only the DC coefficient is used anyway

    // The header has read the first scan's header.
    const unsigned all = (1u << jpeg->num_components) - 1;
    if (firstDcComponentsOfScan(*jpeg.get()) == all) {
        // The usual progression: the first scan alone is enough, so it is output as it is
        // read, row by row, and no whole-picture buffer is needed.
        useForwardCoefficientWindows(*jpeg.get());
        jpeg_start_decompress(jpeg.get());
        jpeg_start_output(jpeg.get(), 1);
        return readOutputImage(jpeg, image);
    }

    // Otherwise the scans are read into the whole-picture buffer up to the last component's
    // first one; a scan is complete once the next one (or the end of the picture) is reached.
    jpeg_start_decompress(jpeg.get());
    unsigned complete = 0;
    unsigned inScan = firstDcComponentsOfScan(*jpeg.get());
    bool endReached = false;
    while (!endReached) {
        if (jpeg.stopRequested()) {
            jpeg.fail(PreviewFailure::Cancelled);
            return false;
        }
        const int status = jpeg_consume_input(jpeg.get());
        if (status == JPEG_REACHED_EOI) {
            endReached = true;
            complete |= inScan;
        } else if (status == JPEG_REACHED_SOS) {
            complete |= inScan;
            if (complete == all) {
                break;
            }
            if (jpeg->input_scan_number > JpegDecompressor::kScanLimit) {
                return false;
            }
            inScan = firstDcComponentsOfScan(*jpeg.get());
        }
    }
    if (complete != all) {
        return false;  // a component without any scan would show grey
    }
    // Output from the scans read so far; the one just started stays unread.
    jpeg_start_output(jpeg.get(),
                      endReached ? jpeg->input_scan_number : jpeg->input_scan_number - 1);
    return readOutputImage(jpeg, image);
}

}  // namespace quillmark
