"""The size of an X screen dump (xwd, 32 bits a pixel) and the share of its pixels that are not
black, as shell assignments: WIDTH=, HEIGHT=, SHARE=."""
import struct
import sys

with open(sys.argv[1], "rb") as f:
    data = f.read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
masks = fields[14] | fields[15] | fields[16]
colours = fields[19]
pixels = data[header_size + colours * 12:]
if bits_per_pixel != 32:
    sys.exit(f"unexpected {bits_per_pixel} bits a pixel")
order = "<" if byte_order == 0 else ">"
lit = 0
for y in range(height):
    row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
    lit += sum(1 for value in struct.unpack(f"{order}{width}I", row) if value & masks)
print(f"WIDTH={width}\nHEIGHT={height}\nSHARE={lit / (width * height):.4f}")
