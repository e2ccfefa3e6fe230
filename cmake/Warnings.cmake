# Warnings for the project's own targets; third-party headers come in as system includes.
function(brisk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Wnon-virtual-dtor -Werror=return-type
                                           -Werror=unused-result)
endfunction()
