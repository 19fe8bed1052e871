find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets WebChannel WebEngineWidgets)

# The page, built by Vite and compressed into a source file.
file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS ui/*)
list(FILTER page_sources EXCLUDE REGEX "\\.test\\.ts$")
set(frontend_dir ${PROJECT_BINARY_DIR}/page)
set(embedded_page ${PROJECT_BINARY_DIR}/embedded_page.cpp)
add_custom_command(
  OUTPUT ${embedded_page}
  COMMAND npm run --silent build -- --outDir ${frontend_dir} --logLevel warn
  COMMAND node scripts/embed-page.js ${frontend_dir} ${embedded_page}
  DEPENDS ${page_sources} scripts/embed-page.js vite.config.ts package-lock.json
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Building the page"
  VERBATIM)

file(GLOB shell_sources CONFIGURE_DEPENDS src/shell/*.cpp src/shell/*.h)
add_library(kivo_shell OBJECT ${shell_sources})
set_target_properties(kivo_shell PROPERTIES AUTOMOC ON)
# Qt's "emit" macro would swallow AppHandle::emit.
target_compile_definitions(kivo_shell PUBLIC QT_NO_KEYWORDS)
target_link_libraries(kivo_shell PUBLIC kivo_core Qt6::Widgets Qt6::WebChannel Qt6::WebEngineWidgets)

add_library(kivo_main OBJECT src/main.cpp ${embedded_page})
target_link_libraries(kivo_main PRIVATE kivo_shell)
qt_add_resources(kivo_main shell PREFIX /shell BASE src/shell FILES src/shell/bridge.js)
set_source_files_properties(src/main.cpp PROPERTIES
  COMPILE_DEFINITIONS "KIVO_DEV_SERVER_URL=\"${KIVO_DEV_SERVER_URL}\"")

add_executable(orvane)
target_link_libraries(orvane PRIVATE kivo_main kivo_shell)

if(KIVO_TESTS)
  # The same objects linked with loopback service addresses. Built along with the program, so that
  # the window tests never run an older one.
  add_executable(orvane_loopback tests/core/support/loopback_services.cpp)
  target_link_libraries(orvane_loopback PRIVATE kivo_main kivo_shell)
  add_dependencies(orvane orvane_loopback)
endif()

configure_file(config/orvane.desktop.in com.orvel.kivo-lite.desktop @ONLY)
