# The allocation tests make chosen allocations fail (support/alloc_fail.h)
# and count the blocks released through a wrapped free (free_count.cpp).
nuxs_wrap_malloc(test_wavelet)
target_link_options(test_wavelet PRIVATE -Wl,--wrap=free)
