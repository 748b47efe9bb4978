# zirk_add_resources(target source.zrc...)
# Compiles the target's resource sources with rescomp into one generated C++ file that registers
# them under the target's module when it is loaded. The target must be an executable or a shared
# library (a static library would drop the unreferenced registration).
function(zirk_add_resources target)
    set(sources)
    foreach(source ${ARGN})
        get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND sources ${absolute})
    endforeach()
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(
        OUTPUT ${generated}
        COMMAND rescomp -o ${generated} -d ${generated}.d ${sources}
        DEPENDS rescomp ${sources}
        DEPFILE ${generated}.d
        COMMENT "Compiling the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${generated})
    target_link_libraries(${target} PRIVATE handheld)
endfunction()

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/rescomp ${PROJECT_BINARY_DIR}/tools/rescomp)
