# The program looks for its media tools in a "tools" folder beside it, never on PATH.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
foreach(tool ffmpeg ffprobe)
  find_program(${tool}_path ${tool} REQUIRED)
  file(CREATE_LINK ${${tool}_path} ${PROJECT_BINARY_DIR}/tools/${tool} SYMBOLIC)
endforeach()
