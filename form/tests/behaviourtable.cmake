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

add_executable(vessmar_behaviour_json ${behaviourDir}/behaviourjson.cpp)
vessmar_use_nlohmann_json(vessmar_behaviour_json PRIVATE)
target_link_libraries(vessmar_behaviour_json PRIVATE vessmar_behaviour_table)
if(EMSCRIPTEN)
    # Run under node at build time, with the real file system.
    target_link_options(vessmar_behaviour_json PRIVATE -sNODERAWFS=1)
endif()
