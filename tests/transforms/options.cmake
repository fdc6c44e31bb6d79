# The transform tests make chosen allocations fail and count the blocks and
# bytes the library asks for, through wrapped malloc and free
# (tests/transforms/alloc_probe.cpp).
target_link_options(test_transforms PRIVATE -Wl,--wrap=malloc -Wl,--wrap=free)
