// The image decoder and the resampler built from their sources, in place
// of the system's library, so that the fuzzer instruments them.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
