# cmake --install: the program in bin/, its data in share/quarvelmatix/ (the program finds that
# folder from its own location), the desktop picture in share/pixmaps/.
include(GNUInstallDirs)
install(TARGETS quarvelmatix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvelmatix)
install(FILES ${PROJECT_SOURCE_DIR}/res/app_qm.gif DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps
        RENAME quarvelmatix.gif)
if(QM_GERMAN)
  install(FILES ${QM_DE_MO} DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvelmatix/de)
endif()
