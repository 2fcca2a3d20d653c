// The network module: QtHttp and Qt's network libraries, which the application loads at its first
// request (LazyHttp) rather than at start.
#include "desktop/LazyHttp.h"
#include "desktop/QtHttp.h"

extern "C" __attribute__((visibility("default"))) kelvaro::Http* kelvaro_create_http() {
    return new kelvaro::QtHttp();
}
