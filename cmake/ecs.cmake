# Generates the entities, matchers and contexts from the component table. This happens while configuring, so the
# headers exist before any library compiles, and editing the table or the generator configures again.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(LUMO_ECS_GENERATOR ${PROJECT_SOURCE_DIR}/tools/generate-ecs)
set(LUMO_ECS_TABLE ${PROJECT_SOURCE_DIR}/src/ecs_world/components.table)
set(LUMO_ECS_OUTPUT ${PROJECT_BINARY_DIR}/generated/ecs_world)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMO_ECS_GENERATOR} ${LUMO_ECS_TABLE})
execute_process(
    COMMAND ${Python3_EXECUTABLE} ${LUMO_ECS_GENERATOR} ${LUMO_ECS_TABLE} ${LUMO_ECS_OUTPUT}
    COMMAND_ERROR_IS_FATAL ANY)

file(GLOB LUMO_ECS_SOURCES ${LUMO_ECS_OUTPUT}/*.cpp)
target_sources(ecs_world PRIVATE ${LUMO_ECS_SOURCES})
