/* The screens' pictures, packed by the asset generator and built into the program. */
    .section .rodata
    .global talvara_screens_pak
    .global talvara_screens_pak_end
    .balign 16
talvara_screens_pak:
    .incbin SCREENS_PAK
talvara_screens_pak_end:
    .section .note.GNU-stack,"",@progbits
