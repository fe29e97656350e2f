# Runs the LV2 description step's command (HELPER) on a copy of the plug-in library (LIBRARY) in
# a bundle of its own, with HOME and the XDG folders pointed at an empty folder that stands for
# the building user's home. The step must write its description and leave that home empty.
set(work ${CMAKE_CURRENT_BINARY_DIR}/lv2-step-check)
file(REMOVE_RECURSE ${work})
set(home ${work}/home)
set(bundle ${work}/bundle.lv2)
file(MAKE_DIRECTORY ${home} ${bundle})
get_filename_component(library_name ${LIBRARY} NAME)
file(COPY_FILE ${LIBRARY} ${bundle}/${library_name})

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_CONFIG_HOME=${home}/.config
            XDG_DATA_HOME=${home}/.local/share XDG_CACHE_HOME=${home}/.cache TMPDIR=${home}
            ${HELPER} ${bundle}/${library_name}
    RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "the description step failed: ${result}")
endif()

if(NOT EXISTS ${bundle}/manifest.ttl)
    message(FATAL_ERROR "the description step wrote no manifest")
endif()

file(GLOB_RECURSE written LIST_DIRECTORIES true ${home}/*)
if(written)
    message(FATAL_ERROR "the description step wrote into the home: ${written}")
endif()

file(REMOVE_RECURSE ${work})
