# The Windows build (cross-compiled with cmake/windows/mingw-w64.cmake): its
# third-party libraries, the program's resources, and Wine as the runner of
# the Windows test programs.

# Built once into the build tree by our script, then only checked.
set(TIDEWELL_WIN_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Where the Windows third-party libraries are built")
message(STATUS "Windows third-party libraries: ${TIDEWELL_WIN_DEPS}/prefix")
execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/windows-deps.sh" "${TIDEWELL_WIN_DEPS}"
                RESULT_VARIABLE deps_result)
if(NOT deps_result EQUAL 0)
  message(FATAL_ERROR "The Windows third-party libraries could not be built (scripts/windows-deps.sh)")
endif()
set(TIDEWELL_WIN_PREFIX "${TIDEWELL_WIN_DEPS}/prefix")
list(APPEND CMAKE_FIND_ROOT_PATH "${TIDEWELL_WIN_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${TIDEWELL_WIN_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${TIDEWELL_WIN_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Of the benchmarks, only the start-up programs are built for Windows, to be
# timed under Wine (bench/wine_startup.py).

# Windows test programs run under Wine in a prefix of the build tree.
find_program(TIDEWELL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TIDEWELL_WINE NAMES wine64 wine)
if(TIDEWELL_WINE)
  set(TIDEWELL_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
  set(CMAKE_CROSSCOMPILING_EMULATOR sh "${CMAKE_SOURCE_DIR}/tests/windows/wine.sh" "${TIDEWELL_WINE}"
      "${TIDEWELL_WINEPREFIX}")
else()
  message(STATUS "Wine not found: the Windows tests are built but not run")
endif()

# tidewell_windows_program(TARGET): the icon, the version and the manifest
# in the executable, and no console window.
# The fourth part of the file version: the build number of the program's metadata.
set(TIDEWELL_BUILD_NUMBER 1)
function(tidewell_windows_program target)
  set(TIDEWELL_ICON "${CMAKE_SOURCE_DIR}/packaging/windows/tidewell.ico")
  set(TIDEWELL_MANIFEST "${CMAKE_BINARY_DIR}/generated/tidewell.manifest")
  configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/tidewell.manifest.in" "${TIDEWELL_MANIFEST}" @ONLY)
  configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/tidewell.rc.in" "${CMAKE_BINARY_DIR}/generated/tidewell.rc" @ONLY)
  target_sources(${target} PRIVATE "${CMAKE_BINARY_DIR}/generated/tidewell.rc")
  set_source_files_properties("${CMAKE_BINARY_DIR}/generated/tidewell.rc" PROPERTIES
    OBJECT_DEPENDS "${TIDEWELL_ICON};${TIDEWELL_MANIFEST}")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
endfunction()

# Signing (Authenticode, with osslsigncode): given a PKCS#12 file with the
# maker's certificate and key, and a file holding its password, the build
# signs the tidewell.exe it ships (in the installer and the portable zip), the
# installer and the uninstaller inside it. The password is read from its file
# by osslsigncode; it is never on a command line nor in the cache.
set(TIDEWELL_SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file (certificate and key) to sign the shipped programs with; empty: unsigned")
set(TIDEWELL_SIGN_PASSWORD_FILE "" CACHE FILEPATH "File whose first line is the PKCS#12 file's password")
set(TIDEWELL_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping service for the signatures; empty: none")
set(TIDEWELL_SIGN_COMMAND "")
set(TIDEWELL_SIGN_DEPENDS "")
if(TIDEWELL_SIGN_PKCS12)
  find_program(TIDEWELL_OSSLSIGNCODE osslsigncode)
  if(NOT TIDEWELL_OSSLSIGNCODE)
    message(FATAL_ERROR "TIDEWELL_SIGN_PKCS12 is set but osslsigncode is not installed (Debian: osslsigncode)")
  endif()
  if(NOT EXISTS "${TIDEWELL_SIGN_PKCS12}" OR NOT EXISTS "${TIDEWELL_SIGN_PASSWORD_FILE}")
    message(FATAL_ERROR "Signing needs TIDEWELL_SIGN_PKCS12 and TIDEWELL_SIGN_PASSWORD_FILE to name existing files")
  endif()
  # sign.sh <osslsigncode> <pkcs12> <password file> <timestamp url or ""> <file>
  set(TIDEWELL_SIGN_COMMAND sh "${CMAKE_SOURCE_DIR}/packaging/windows/sign.sh" "${TIDEWELL_OSSLSIGNCODE}"
      "${TIDEWELL_SIGN_PKCS12}" "${TIDEWELL_SIGN_PASSWORD_FILE}" "${TIDEWELL_SIGN_TIMESTAMP_URL}")
  set(TIDEWELL_SIGN_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/windows/sign.sh" "${TIDEWELL_SIGN_PKCS12}"
      "${TIDEWELL_SIGN_PASSWORD_FILE}")
  message(STATUS "Signing the Windows programs with ${TIDEWELL_SIGN_PKCS12}")
endif()

# tidewell_windows_release(TARGET): what is shipped, built with everything
# else: the program stripped (and signed) in installer/tidewell.exe; the
# portable zip tidewell-<version>-portable.zip holding it and the empty file
# "portable" (the program then keeps its files in "data" beside itself); and,
# when makensis is found, the NSIS installer tidewell-<version>-setup.exe
# (target "installer").
function(tidewell_windows_release target)
  set(stripped "${CMAKE_BINARY_DIR}/installer/tidewell.exe")
  set(sign_step "")
  if(TIDEWELL_SIGN_COMMAND)
    set(sign_step COMMAND ${TIDEWELL_SIGN_COMMAND} "${stripped}")
  endif()
  add_custom_command(
    OUTPUT "${stripped}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/installer"
    COMMAND "${CMAKE_STRIP}" -o "${stripped}" "$<TARGET_FILE:${target}>"
    ${sign_step}
    DEPENDS ${target} ${TIDEWELL_SIGN_DEPENDS}
    COMMENT "Stripping tidewell.exe for shipping"
    VERBATIM)

  # The zip's two files are staged in a folder of their own.
  set(portable_dir "${CMAKE_BINARY_DIR}/portable")
  file(MAKE_DIRECTORY "${portable_dir}")
  set(zip "${CMAKE_BINARY_DIR}/tidewell-${PROJECT_VERSION}-portable.zip")
  add_custom_command(
    OUTPUT "${zip}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${portable_dir}/tidewell.exe" "${portable_dir}/portable"
    COMMAND "${CMAKE_COMMAND}" -E copy "${stripped}" "${portable_dir}/tidewell.exe"
    COMMAND "${CMAKE_COMMAND}" -E touch "${portable_dir}/portable"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${zip}"
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip tidewell.exe portable
    WORKING_DIRECTORY "${portable_dir}"
    DEPENDS "${stripped}"
    COMMENT "Building the portable zip tidewell-${PROJECT_VERSION}-portable.zip"
    VERBATIM)
  add_custom_target(portable ALL DEPENDS "${zip}")
  set(TIDEWELL_PORTABLE_ZIP "${zip}" PARENT_SCOPE)
  set(TIDEWELL_SHIPPED_EXE "${stripped}" PARENT_SCOPE)

  find_program(TIDEWELL_MAKENSIS makensis)
  if(NOT TIDEWELL_MAKENSIS)
    message(STATUS "makensis not found (Debian: nsis): no installer")
    return()
  endif()
  set(script "${CMAKE_SOURCE_DIR}/packaging/windows/installer.nsi")
  set(setup "${CMAKE_BINARY_DIR}/tidewell-${PROJECT_VERSION}-setup.exe")
  # The licence page: the program's licence and those of the works compiled
  # into tidewell.exe, quoted from the texts the About page shows.
  set(licence_template "${CMAKE_SOURCE_DIR}/packaging/windows/licence.txt.in")
  set(licence "${CMAKE_BINARY_DIR}/installer/licence.txt")
  add_custom_command(
    OUTPUT "${licence}"
    COMMAND "${CMAKE_COMMAND}" "-DTEMPLATE=${licence_template}" "-DOUTPUT=${licence}"
            "-DLICENSES=${CMAKE_SOURCE_DIR}/resources/licenses" "-DHOST=${TIDEWELL_HOST}" -DBOM=ON
            -P "${CMAKE_SOURCE_DIR}/cmake/licence_texts.cmake"
    DEPENDS "${licence_template}" "${CMAKE_SOURCE_DIR}/cmake/licence_texts.cmake"
            "${CMAKE_SOURCE_DIR}/resources/licenses/LICENSE.txt" "${CMAKE_SOURCE_DIR}/resources/licenses/THIRD_PARTY.txt"
    VERBATIM)
  # makensis signs the uninstaller as it writes it into the installer, and
  # the installer once it is made (!uninstfinalize, !finalize), with the
  # command handed over as one define.
  set(sign_define "")
  if(TIDEWELL_SIGN_COMMAND)
    set(quoted "")
    foreach(word IN LISTS TIDEWELL_SIGN_COMMAND)
      string(APPEND quoted "\"${word}\" ")
    endforeach()
    set(sign_define "-DSIGN=${quoted}")
  endif()
  add_custom_command(
    OUTPUT "${setup}"
    COMMAND "${TIDEWELL_MAKENSIS}" -V2 -NOCD -INPUTCHARSET UTF8 "-DVERSION=${PROJECT_VERSION}" "-DPROGRAM=${stripped}"
            "-DICON=${CMAKE_SOURCE_DIR}/packaging/windows/tidewell.ico" "-DLICENCE=${licence}" "-DOUTFILE=${setup}"
            ${sign_define} "${script}"
    DEPENDS "${stripped}" "${script}" "${CMAKE_SOURCE_DIR}/packaging/windows/tidewell.ico" "${licence}"
            ${TIDEWELL_SIGN_DEPENDS}
    COMMENT "Building the installer tidewell-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
  add_custom_target(installer ALL DEPENDS "${setup}")
  set(TIDEWELL_SETUP "${setup}" PARENT_SCOPE)
  set(TIDEWELL_SETUP_LICENCE "${licence}" PARENT_SCOPE)
endfunction()
