# The allocation tests make chosen allocations fail and count the blocks the
# library holds through wrapped malloc and free (tests/wavelet/alloc_hooks.cpp).
target_link_options(test_wavelet PRIVATE -Wl,--wrap=malloc -Wl,--wrap=free)
# Exact references of the 64-bit Haar forms.
target_link_libraries(test_wavelet PRIVATE quadmath)
