# Fails when a source of a core folder includes a header of Qt, X11, XCB, XKB or Wayland: the
# core decides the behaviour and is built and tested without any display system.
# cmake -DROOT=<src folder> -DFOLDERS="capture;store;..." -P CheckCoreIncludes.cmake
set(forbidden "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/|qt|xcb/|X11/|xkbcommon/|wayland-|gdk|gtk)")
set(offenders "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "${forbidden}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      list(APPEND offenders "${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Core folders include display-system headers:\n  ${text}")
endif()
