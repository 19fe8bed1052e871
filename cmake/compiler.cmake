set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)

# FFmpeg and the web view do the heavy work, so by default a quick build beats a tuned one.
if(NOT CMAKE_BUILD_TYPE)
  add_compile_options(-O1)
endif()

if(KIVO_SANITIZE)
  add_compile_options(-O0 -g1 -fsanitize=${KIVO_SANITIZE} -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${KIVO_SANITIZE})
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # With paths relative to the checkout, several checkouts share their cache entries.
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(LLD ld.lld)
if(LLD)
  add_link_options(-fuse-ld=lld)
endif()
