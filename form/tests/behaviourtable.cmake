# The behaviour table (behaviour.tsv), compiled into the library that reads it, with the
# replay that every desktop front end's tests drive (behaviourreplay.h); and the tool that
# writes the table as JSON for the page's tests. Included by form/CMakeLists.txt for the
# tests and for the page's build.
include(${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake)
set(behaviourDir ${CMAKE_CURRENT_LIST_DIR})
vessmar_embed_bytes(${behaviourDir}/behaviour.tsv
    ${CMAKE_CURRENT_BINARY_DIR}/behaviourtabletext.cpp behaviourTableText)
add_library(vessmar_behaviour_table STATIC ${behaviourDir}/behaviourtable.cpp
    ${behaviourDir}/behaviourreplay.cpp ${CMAKE_CURRENT_BINARY_DIR}/behaviourtabletext.cpp)
target_link_libraries(vessmar_behaviour_table PUBLIC vessmar_form)

# nlohmann's JSON is one folder of headers in the host's /usr/include, which a cross
# compiler must not search whole: the folder alone is linked into the build.
find_file(nlohmannJsonHeader nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
get_filename_component(nlohmannJsonDir ${nlohmannJsonHeader} DIRECTORY)
set(nlohmannInclude ${CMAKE_CURRENT_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${nlohmannInclude})
file(CREATE_LINK ${nlohmannJsonDir} ${nlohmannInclude}/nlohmann SYMBOLIC)
add_executable(vessmar_behaviour_json ${behaviourDir}/behaviourjson.cpp)
target_include_directories(vessmar_behaviour_json SYSTEM PRIVATE ${nlohmannInclude})
target_link_libraries(vessmar_behaviour_json PRIVATE vessmar_behaviour_table)
if(EMSCRIPTEN)
    # Run under node at build time, with the real file system.
    target_link_options(vessmar_behaviour_json PRIVATE -sNODERAWFS=1)
endif()
