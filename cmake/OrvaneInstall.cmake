# Where `cmake --install` puts the game, following the GNU layout of the install prefix:
#   bin/orvane, lib/orvane/libCorvik.so and libSonvare.so, share/orvane/content/...
# The game finds its content and native libraries from its own executable's folder, so the
# install can be moved or installed under any prefix; the paths from bin/ are compiled in.
include(GNUInstallDirs)

set(ORVANE_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/orvane/content)
set(ORVANE_INSTALL_NATIVE_DIR ${CMAKE_INSTALL_LIBDIR}/orvane)

foreach(dir CONTENT NATIVE)
  if(IS_ABSOLUTE "${ORVANE_INSTALL_${dir}_DIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    message(FATAL_ERROR "The install folders must be relative to the install prefix "
                        "(${CMAKE_INSTALL_BINDIR}, ${ORVANE_INSTALL_${dir}_DIR})")
  endif()
  # A made-up root stands for the prefix: only the relative path between the two folders counts.
  file(RELATIVE_PATH ORVANE_INSTALL_${dir}_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR}
       /prefix/${ORVANE_INSTALL_${dir}_DIR})
endforeach()
