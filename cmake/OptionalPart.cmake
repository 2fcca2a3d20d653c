# kelvaro_optional_part(SWITCH PACKAGE DESCRIPTION RESULT): whether to build a part that needs
# PACKAGE. SWITCH is AUTO (build it when PACKAGE is found), ON (PACKAGE is required) or OFF;
# the old boolean spellings (TRUE, YES, 1, FALSE, NO, 0) count as ON and OFF. RESULT is set in
# the caller's scope.
function(kelvaro_optional_part switch package description result)
  string(TOUPPER "${${switch}}" mode)
  if(mode STREQUAL "AUTO")
    find_package(${package} QUIET)
    if(${package}_FOUND)
      set(${result} ON PARENT_SCOPE)
    else()
      message(STATUS "Kelvaro: ${package} not found, ${description} are not built (${switch}=AUTO)")
      set(${result} OFF PARENT_SCOPE)
    endif()
  elseif(${switch})
    find_package(${package} REQUIRED)
    set(${result} ON PARENT_SCOPE)
  else()
    set(${result} OFF PARENT_SCOPE)
  endif()
endfunction()
