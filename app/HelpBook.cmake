# The help book (help/en, and help/de for a German build), the licence page and, for a German
# build, the German catalogue: copied beside the program in the build tree and installed into
# the data folder, where the program looks for them. The program target depends on them, so
# building the program alone (as scripts/run does) brings its help along.

set(QM_HELP_DIR ${PROJECT_SOURCE_DIR}/help)
file(GLOB_RECURSE QM_HELP_FILES CONFIGURE_DEPENDS ${QM_HELP_DIR}/en/* ${QM_HELP_DIR}/de/*)
set(QM_HELP_STAMP ${CMAKE_CURRENT_BINARY_DIR}/help.stamp)
# The program's folder (a generator expression naming the program would make this copy depend
# on the program, the wrong way round).
set(QM_HELP_OUT ${CMAKE_CURRENT_BINARY_DIR})
if(QM_GERMAN)
  set(QM_HELP_GERMAN
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${QM_HELP_DIR}/de ${QM_HELP_OUT}/de
      COMMAND ${CMAKE_COMMAND} -E copy ${QM_DE_MO} ${QM_HELP_OUT}/de/qm5de.mo)
  set(QM_HELP_GERMAN_DEPENDS ${QM_DE_MO})
endif()
# A "de" folder left from an earlier German build would keep the program German, so it goes
# first; a German build then makes it anew.
add_custom_command(
  OUTPUT ${QM_HELP_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QM_HELP_OUT}/de
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QM_HELP_DIR}/en ${QM_HELP_OUT}
  ${QM_HELP_GERMAN}
  COMMAND ${CMAKE_COMMAND} -E copy ${QM_HELP_DIR}/gpl.html ${QM_HELP_OUT}/gpl.html
  COMMAND ${CMAKE_COMMAND} -E touch ${QM_HELP_STAMP}
  DEPENDS ${QM_HELP_FILES} ${QM_HELP_DIR}/gpl.html ${QM_HELP_GERMAN_DEPENDS}
  COMMENT "Copying the help book and the licence page beside the program"
  VERBATIM)
add_custom_target(qm_help DEPENDS ${QM_HELP_STAMP})
add_dependencies(quarvelmatix qm_help)

install(DIRECTORY ${QM_HELP_DIR}/en/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvelmatix)
install(FILES ${QM_HELP_DIR}/gpl.html DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvelmatix)
if(QM_GERMAN)
  install(DIRECTORY ${QM_HELP_DIR}/de/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvelmatix/de)
endif()
