# nlohmann's JSON library (Debian's nlohmann-json3-dev) for the build-time tools that write
# JSON. Its headers are one folder in the host's /usr/include, which a cross compiler must
# not search whole (it would find the host's C library before its own): that folder alone
# is linked into the build tree and taken from there.
#   vessmar_use_nlohmann_json(<target> <PUBLIC|PRIVATE|INTERFACE>)
include_guard(GLOBAL)

find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(VESSMAR_NLOHMANN_JSON_INCLUDE ${CMAKE_BINARY_DIR}/nlohmann-json-include)
file(MAKE_DIRECTORY ${VESSMAR_NLOHMANN_JSON_INCLUDE})
file(CREATE_LINK ${NLOHMANN_JSON_INCLUDE_DIR}/nlohmann ${VESSMAR_NLOHMANN_JSON_INCLUDE}/nlohmann
     SYMBOLIC)

function(vessmar_use_nlohmann_json target scope)
    target_include_directories(${target} SYSTEM ${scope} ${VESSMAR_NLOHMANN_JSON_INCLUDE})
endfunction()
