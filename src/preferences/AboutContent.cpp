#include "preferences/AboutContent.h"

namespace kelvaro {

AboutContent AboutContent::from(const ApplicationBundleInfo& info) {
    AboutContent about;
    about.usesApplicationIcon = info.hasIcon;
    about.name = info.name.value_or("Kelvaro");
    about.version = "Version " + info.shortVersion.value_or("1.0");
    return about;
}

}  // namespace kelvaro
