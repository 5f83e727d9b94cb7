# Installs FILE into DESTINATION compressed as Debian wants manual pages and changelogs: gzip -9n,
# with no file name or time in it, so that two builds give the same bytes. NAME names the file
# before its .gz (FILE's own name by default). FILE may be one the build makes.
function(tarvelo_install_gzipped file destination)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "NAME" "")
  if(NOT arg_NAME)
    get_filename_component(arg_NAME ${file} NAME)
  endif()
  find_program(TARVELO_GZIP gzip REQUIRED)
  set(gzipped ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.gz)
  add_custom_command(OUTPUT ${gzipped}
                     COMMAND ${TARVELO_GZIP} -9 -n -c ${file} > ${gzipped}
                     DEPENDS ${file})
  add_custom_target(gzip-${arg_NAME} ALL DEPENDS ${gzipped})
  install(FILES ${gzipped} DESTINATION ${destination})
endfunction()
