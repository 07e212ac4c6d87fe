# Hardening for optimised builds, as Debian builds its packages: checked
# buffer functions (they need optimisation to work, so Debug goes without)
# and a relocation table that is read-only once every symbol is bound at start.
if(NOT KELMO_SANITIZE AND NOT KELMO_BUILD_FUZZ)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
