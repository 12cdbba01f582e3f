# pipsnip_embed_form(<target> <definition> [INCLUDE_DIRS <folders...>])
# Compiles a window definition into <target> at build time (tools/embed). Its includes are
# looked up beside the definition, then in INCLUDE_DIRS, then in the project root; editing
# the definition or an included file rebuilds it. Use it on an executable target.
function(pipsnip_embed_form target definition)
  cmake_parse_arguments(E "" "" "INCLUDE_DIRS" ${ARGN})
  get_filename_component(def "${definition}" ABSOLUTE)
  get_filename_component(name "${def}" NAME_WE)
  get_filename_component(defdir "${def}" DIRECTORY)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_form.cpp")
  add_custom_command(OUTPUT "${out}"
    COMMAND pipsnip_embed "${def}" "${out}" "${out}.d" "${defdir}" ${E_INCLUDE_DIRS} "${PROJECT_SOURCE_DIR}"
    DEPENDS pipsnip_embed "${def}"
    DEPFILE "${out}.d"
    COMMENT "Embedding the window definition ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()

# pipsnip_embed_resource(<target> <name> <file>)
# Compiles a file's bytes into <target> as the resource <name> (FindEmbeddedResource in
# platform/base/EmbeddedResource.h); editing the file rebuilds it.
function(pipsnip_embed_resource target name file)
  get_filename_component(src "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_resource.cpp")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResource.cmake")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${src} -DOUTPUT=${out}
      -P "${script}"
    DEPENDS "${src}" "${script}"
    COMMENT "Embedding ${name} from ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
