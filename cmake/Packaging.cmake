# What `cmake --install` puts under the prefix, and the Debian package made of it
# (`cpack -G DEB`, which scripts/package.sh runs): the program, its desktop entry and software
# centre entry under one reverse-DNS id, the icon at the tray's and the launcher's sizes, the
# manual page, the shell completions and the licence. The network module, loaded by the program
# at its first request, is installed where it is built (src/desktop/).
include(GNUInstallDirs)

set(KELVARO_APP_ID com.vantrel.Kelvaro)
set(KELVARO_HOMEPAGE_URL "https://www.vantrel.com/kelvaro/" CACHE STRING
    "The project's web page (software centre entry, package)")
set(KELVARO_PICTURES_URL "https://www.vantrel.com/kelvaro/docs" CACHE STRING
    "Where the pictures of docs/ are published; the software centre's screenshots point there")
set(KELVARO_PACKAGE_MAINTAINER "Kelvaro maintainers <kelvaro@vantrel.com>" CACHE STRING
    "Maintainer of the Debian package")
# Debian's zsh reads vendor-completions; other systems may want zsh/site-functions.
set(KELVARO_ZSH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions" CACHE STRING
    "Where the zsh completion is installed")

set(data ${PROJECT_SOURCE_DIR}/data)
set(generated ${CMAKE_BINARY_DIR}/data)
execute_process(COMMAND date -u -R -d "${KELVARO_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE KELVARO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${data}/${KELVARO_APP_ID}.metainfo.xml.in
               ${generated}/${KELVARO_APP_ID}.metainfo.xml @ONLY)
configure_file(${data}/kelvaro.1 ${generated}/kelvaro.1 @ONLY)
configure_file(${data}/debian/copyright.in ${generated}/copyright @ONLY)
configure_file(${data}/debian/changelog.in ${generated}/changelog @ONLY)

# Manual pages and the package's changelog go compressed, without a time stamp inside.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(file kelvaro.1 changelog)
  add_custom_command(OUTPUT ${generated}/${file}.gz
    COMMAND ${GZIP} -9 -n -c ${generated}/${file} > ${generated}/${file}.gz
    DEPENDS ${generated}/${file} VERBATIM)
  list(APPEND compressed ${generated}/${file}.gz)
endforeach()

# The icon theme's fixed sizes, drawn from the scalable icon: the tray's (16, 22, 24) and the
# launchers' and software centres' (32 to 256).
set(icon ${PROJECT_SOURCE_DIR}/src/desktop/views/icons/kelvaro.svg)
set(rendered_icons)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${generated}/icons/hicolor/${size}x${size}/apps/kelvaro.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/hicolor/${size}x${size}/apps
    COMMAND kelvaro_icon_renderer ${icon} ${size} ${png}
    DEPENDS kelvaro_icon_renderer ${icon} VERBATIM)
  list(APPEND rendered_icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(kelvaro_data_files ALL DEPENDS ${compressed} ${rendered_icons})

install(TARGETS kelvaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${data}/${KELVARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${KELVARO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${generated}/kelvaro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${data}/completions/kelvaro.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kelvaro)
install(FILES ${data}/completions/_kelvaro DESTINATION ${KELVARO_ZSH_COMPLETION_DIR})
install(FILES ${data}/completions/kelvaro.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
# Debian keeps the licence as the machine-readable copyright file, beside the changelog, in the
# folder named after the package.
install(FILES ${generated}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvaro)

# ---- The Debian package --------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vantrel)
set(CPACK_PACKAGE_CONTACT "${KELVARO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard history in the system tray")
# The long description; cpack puts the summary before it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Kelvaro keeps a history of everything you copy. Every copy made in any
application becomes an entry, recognised as text, a web address, an e-mail
address, code or a file. A global shortcut (Super+Space) or a click on the
tray icon opens a floating panel to search the history, narrow it with filter
tabs and paste any entry into the application you were working in.

A private mode and an ignore list keep secrets out of the history, and copies
marked by password managers are never recorded. The kelvaro command works on
the same history from the command line.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KELVARO_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends: computed from the libraries the binary and the network module link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program finds at run time rather than links: libcanberra, loaded at the first sound,
# the sounds and the sound server's canberra backend, a session bus for the tray's StatusNotifierItem and the file manager, and
# the desktop's URL handler.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libcanberra0, sound-theme-freedesktop, libcanberra-pulse, dbus-user-session | dbus-x11, xdg-utils")
# GNOME shows tray icons only with this extension.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-shell-extension-appindicator")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The package installs at /usr; owner root and files 0644 / 0755 whatever the build's umask.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
