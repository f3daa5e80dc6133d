# Generates the entities, matchers and contexts from the component table.
