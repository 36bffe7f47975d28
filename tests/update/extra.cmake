# The feed client's tests talk to a local HTTPS server of their own, made with
# OpenSSL (Debian package libssl-dev).
if(TARGET tests_update)
  find_package(OpenSSL 3)
  if(NOT OpenSSL_FOUND)
    message(FATAL_ERROR "The update tests need the OpenSSL development files (Debian: libssl-dev)")
  endif()
  target_sources(tests_update PRIVATE "${CMAKE_CURRENT_LIST_DIR}/tls_server.cpp")
  target_link_libraries(tests_update PRIVATE OpenSSL::SSL OpenSSL::Crypto)
endif()
