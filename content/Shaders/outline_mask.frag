// Marks the pixels of the things that get an outline.
out vec4 result;

void main() {
    result = vec4(1);
}
