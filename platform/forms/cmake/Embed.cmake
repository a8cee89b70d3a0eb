# dbb_embed_file(TARGET FILE NAME): makes the header <NAME>.h, holding the
# bytes of FILE as the std::string_view NAME, available to TARGET's sources.
# The header is made again whenever FILE changes.
function(dbb_embed_file target file name)
  get_filename_component(input "${file}" ABSOLUTE)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  set(output "${folder}/${name}.h")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name}
            -P "${DBB_EMBED_SCRIPT}"
    DEPENDS "${input}" "${DBB_EMBED_SCRIPT}"
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_include_directories(${target} PRIVATE "${folder}")
endfunction()
set(DBB_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake" CACHE INTERNAL "")
