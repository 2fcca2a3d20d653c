#include "panel/ClipPreview.h"

#include "store/TextPrefix.h"

namespace kelvaro {

std::string clipPreviewText(const ClipItem& clip) {
    return textPrefix(clip.text, kPreviewLineBound, kPreviewByteBound);
}

ClipPreviewContent clipPreviewContent(const ClipItem& clip) {
    ClipPreviewContent content;
    content.text = clipPreviewText(clip);
    content.monospaced = clip.type == ClipType::code;
    content.font = {FontStyle::system, 12, FontWeight::regular, content.monospaced};
    return content;
}

}  // namespace kelvaro
