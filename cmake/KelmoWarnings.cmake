# One place for the warning flags every target of ours gets. The test command
# turns KELMO_WERROR on, so a warning fails the plain and the sanitizer build.
option(KELMO_WERROR "Treat compiler warnings as errors" OFF)

function(kelmo_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KELMO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
