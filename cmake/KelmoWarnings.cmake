# One place for the warning flags every target of ours gets.
function(kelmo_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
