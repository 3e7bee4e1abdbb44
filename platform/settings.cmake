# The settings layer: part of qplatform, with its own test program.
# Included from the folder that defines qplatform.
target_sources(qplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings.cpp)
quintar_test(platform_settings_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/settings_tests.cpp
  LIBS qplatform Qt6::Core)
