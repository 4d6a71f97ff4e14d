# The help book (help/en, and help/de for a German build) and the licence page: copied beside the
# program in the build tree and installed into the data folder, where the program looks for them.

set(QM_HELP_DIR ${PROJECT_SOURCE_DIR}/help)
file(GLOB_RECURSE QM_HELP_FILES CONFIGURE_DEPENDS ${QM_HELP_DIR}/en/* ${QM_HELP_DIR}/de/*)
set(QM_HELP_STAMP ${CMAKE_CURRENT_BINARY_DIR}/help.stamp)
set(QM_HELP_OUT $<TARGET_FILE_DIR:quarvelmatix>)
if(QM_GERMAN)
  set(QM_HELP_GERMAN_COPY COMMAND ${CMAKE_COMMAND} -E copy_directory ${QM_HELP_DIR}/de ${QM_HELP_OUT}/de)
endif()
add_custom_command(
  OUTPUT ${QM_HELP_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QM_HELP_DIR}/en ${QM_HELP_OUT}
  ${QM_HELP_GERMAN_COPY}
  COMMAND ${CMAKE_COMMAND} -E copy ${QM_HELP_DIR}/gpl.html ${QM_HELP_OUT}/gpl.html
  COMMAND ${CMAKE_COMMAND} -E touch ${QM_HELP_STAMP}
  DEPENDS ${QM_HELP_FILES} ${QM_HELP_DIR}/gpl.html
  COMMENT "Copying the help book and the licence page beside the program"
  VERBATIM)
add_custom_target(qm_help ALL DEPENDS ${QM_HELP_STAMP})
# The program's own post-build step clears a stale "de" folder; the German book comes after it.
add_dependencies(qm_help quarvelmatix)

install(DIRECTORY ${QM_HELP_DIR}/en/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvelmatix)
install(FILES ${QM_HELP_DIR}/gpl.html DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvelmatix)
if(QM_GERMAN)
  install(DIRECTORY ${QM_HELP_DIR}/de/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvelmatix/de)
endif()
