# Every target links kelvaro_warnings; the sanitizer flags ride along so that
# one option instruments the whole tree.
add_library(kelvaro_warnings INTERFACE)
target_compile_options(kelvaro_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(KELVARO_WERROR)
  target_compile_options(kelvaro_warnings INTERFACE -Werror)
endif()
if(KELVARO_SANITIZE)
  target_compile_options(kelvaro_warnings INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kelvaro_warnings INTERFACE -fsanitize=address,undefined)
endif()
