# The program's icon is a vector picture; every raster of it is rendered
# from that picture at its own size, so no size is another one scaled.
find_program(DBBACKUP_RSVG_CONVERT rsvg-convert REQUIRED)

# dbb_render_icon(SVG SIZE OUTPUT): OUTPUT, a SIZE x SIZE PNG of SVG, made
# again whenever SVG changes.
function(dbb_render_icon svg size output)
  get_filename_component(input "${svg}" ABSOLUTE)
  get_filename_component(folder "${output}" DIRECTORY)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${DBBACKUP_RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${output} ${input}
    DEPENDS "${input}"
    COMMENT "Rendering ${svg} at ${size}x${size}"
    VERBATIM)
endfunction()
