# The program's manual page, pellando(1), and its bash and zsh completions,
# installed with it (component "program") on Linux and macOS; Windows has
# neither.
#
# The page is made at build time from what the built program says of itself
# (`pellando help`, `pellando help SUBCOMMAND`; scripts/make-manpage.py), so
# it follows the program's table of subcommands. The program runs where it
# was built, or under the build's emulator (qemu for 32-bit Linux); not in
# the ThreadSanitizer build, whose programs need address randomisation off,
# nor in the fuzzing build. The completions ask the program when completing
# (cli/completion/), so they hold no list to keep up to date.
if(WIN32)
  return()
endif()
install(FILES cli/completion/pellando.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME pellando COMPONENT program)
install(FILES cli/completion/_pellando DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions COMPONENT program)

if(PELLANDO_PYTHON AND (NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
   AND NOT PELLANDO_TSAN AND NOT PELLANDO_FUZZ)
  set(PELLANDO_MANPAGE ${PROJECT_BINARY_DIR}/man/pellando.1)
  add_custom_command(OUTPUT ${PELLANDO_MANPAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${PELLANDO_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/make-manpage.py ${PELLANDO_MANPAGE} ${PROJECT_VERSION}
      ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:pellando>
    DEPENDS pellando ${PROJECT_SOURCE_DIR}/scripts/make-manpage.py
    COMMENT "Making the manual page pellando.1 from pellando help"
    VERBATIM)
  add_custom_target(manpage ALL DEPENDS ${PELLANDO_MANPAGE})
  install(FILES ${PELLANDO_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endif()
