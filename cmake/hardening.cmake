# The Linux program is built with Debian's usual hardening (what
# dpkg-buildflags gives with hardening=+all): a stack protector, checked
# libc calls (_FORTIFY_SOURCE, which needs the optimiser), format strings
# checked, a position-independent executable, and relocations read-only and
# resolved at start (relro, bindnow). Every library of src/ ends up in the
# program, so every target gets it. The Windows program has its own runtime.
if(WIN32)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
