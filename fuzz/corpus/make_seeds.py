#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: small real resources of the
modules, and the known traps of each reader. Run from anywhere:

    fuzz/corpus/make_seeds.py ART_DIR      (ART_DIR: <native build>/art/out)

Each seed is written under fuzz/corpus/<target>/, next to this script."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(data)


# --- RIFF/WAVE images -------------------------------------------------------

def chunk(tag, body, pad=True):
    data = tag + struct.pack("<I", len(body)) + body
    if pad and len(body) % 2 == 1:
        data += b"\0"
    return data


def riff(chunks, length=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if length is None else length) + body


PCM8 = struct.pack("<HHIIHH", 1, 1, 22050, 22050, 1, 8)
PCM16 = struct.pack("<HHIIHH", 1, 1, 11025, 22050, 2, 16)
FACT = chunk(b"fact", struct.pack("<I", 127))


def wave_seeds(art):
    with open(os.path.join(art, "sounds", "WAVE1.wav"), "rb") as real:
        write("wave_chunks", "real_wave1.wav", real.read())
    with open(os.path.join(art, "sounds", "WAVE2.wav"), "rb") as real:
        head = real.read(64)
    # The loop's own header with its data cut to 64 bytes, lengths made to agree.
    samples = head[56:] + bytes(56)
    write("wave_chunks", "loop_header_short_data.wav",
          riff([chunk(b"fmt ", PCM16), FACT, chunk(b"data", samples)]))
    write("wave_chunks", "fmt_size_0.wav", riff([chunk(b"fmt ", b""), chunk(b"data", b"\x80" * 8)]))
    write("wave_chunks", "fmt_size_13.wav",
          riff([chunk(b"fmt ", PCM8[:13]), chunk(b"data", b"\x80" * 8)]))
    write("wave_chunks", "fmt_size_14.wav",
          riff([chunk(b"fmt ", PCM8[:14]), chunk(b"data", b"\x80" * 8)]))
    write("wave_chunks", "riff_length_beyond_image.wav",
          riff([chunk(b"fmt ", PCM8), chunk(b"data", b"\x80" * 9)], length=0x7FFFFFF0))
    write("wave_chunks", "odd_chunk_without_pad.wav",
          riff([chunk(b"fmt ", PCM8), chunk(b"junk", b"abc", pad=False),
                chunk(b"data", b"\x80" * 9)]))
    data_past_end = chunk(b"data", b"\x80" * 16)[:8 + 6]
    write("wave_chunks", "data_past_end.wav", riff([chunk(b"fmt ", PCM8), data_past_end]))
    huge = b"LIST" + struct.pack("<I", 0xFFFFFFFF) + b"abcd"
    write("wave_chunks", "chunk_length_near_2_32.wav",
          riff([chunk(b"fmt ", PCM8), huge, chunk(b"data", b"\x80" * 8)]))
    huge_even = b"LIST" + struct.pack("<I", 0xFFFFFFFE) + b"abcd"
    write("wave_chunks", "chunk_length_2_32_less_2.wav",
          riff([huge_even, chunk(b"fmt ", PCM8), chunk(b"data", b"\x80" * 8)]))
    write("wave_chunks", "data_before_fmt.wav",
          riff([chunk(b"data", b"\x80" * 7), chunk(b"fmt ", PCM8)]))
    # A "fmt " body of 14 or 15 bytes that ends with the image, the samples
    # before it: the walk accepts it, and the bits per sample the format
    # record holds at bytes 14 and 15 lie past the image's end.
    write("wave_chunks", "fmt_14_at_end_after_data.wav",
          riff([chunk(b"data", b"\x80" * 7), chunk(b"fmt ", PCM8[:14])]))
    write("wave_chunks", "fmt_15_at_end_after_data.wav",
          riff([chunk(b"data", b"\x80" * 8), chunk(b"fmt ", PCM8[:15], pad=False)]))
    write("wave_chunks", "fmt_14_at_end_after_data_and_fact.wav",
          riff([chunk(b"data", b"\x80\x7f" * 2), FACT, chunk(b"fmt ", PCM16[:14])]))
    write("wave_chunks", "data_of_length_0.wav",
          riff([chunk(b"fmt ", PCM8), chunk(b"data", b""), chunk(b"data", b"\x80" * 4)]))
    write("wave_chunks", "tags_in_other_case.wav",
          riff([chunk(b"FMT ", PCM8), chunk(b"Data", b"\x80" * 4)]))
    write("wave_chunks", "header_cut_short.wav", b"RIFF\x04\x00\x00\x00WAV")
    write("wave_chunks", "format_with_no_channels.wav",
          riff([chunk(b"fmt ", struct.pack("<HHIIHH", 1, 0, 0, 0, 0, 0)),
                chunk(b"data", b"\x80" * 5)]))


# --- Bitmaps as resources hold them (no file header) -------------------------

def info_header(width, height, bits, colours=0, compression=0, image_size=0, size=40):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression,
                         image_size, 2835, 2835, colours, 0)
    return header + bytes(size - 40)


def rows(width, height, bits, value=0x5A):
    stride = (width * bits + 31) // 32 * 4
    return bytes([value]) * (stride * height)


def bitmap_seeds(art):
    with open(os.path.join(art, "cabin_sound", "2003.bmp"), "rb") as real:
        write("bitmap", "real_switch_frame.dib", real.read()[14:])
    palette = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(4))
    write("bitmap", "paletted_3x2.dib", info_header(3, 2, 8, 4) + palette + rows(3, 2, 8, 2))
    write("bitmap", "top_down_24bit_3x2.dib", info_header(3, -2, 24) + rows(3, 2, 24))
    write("bitmap", "24bit_1x1_padded_row.dib", info_header(1, 1, 24) + rows(1, 1, 24))
    write("bitmap", "palette_cut_short.dib", info_header(2, 2, 8, 0) + palette)
    write("bitmap", "pixels_one_byte_short.dib", info_header(5, 3, 24) + rows(5, 3, 24)[:-1])
    write("bitmap", "width_0.dib", info_header(0, 4, 24) + rows(4, 4, 24))
    write("bitmap", "negative_width.dib", info_header(-4, 4, 24) + rows(4, 4, 24))
    write("bitmap", "huge_sides.dib", info_header(0x7FFFFFFF, -0x80000000, 24) + rows(2, 2, 24))
    write("bitmap", "run_length_compressed.dib", info_header(2, 2, 8, 1, compression=1) +
          palette[:4] + b"\x02\x00\x00\x01")
    write("bitmap", "4_bits_a_pixel.dib", info_header(2, 2, 4, 2) + palette[:8] + rows(2, 2, 4))
    write("bitmap", "v5_header.dib", info_header(2, 2, 24, size=124) + rows(2, 2, 24))
    write("bitmap", "header_size_past_end.dib", info_header(2, 2, 24)[:40].replace(
        struct.pack("<I", 40), struct.pack("<I", 0xFFFFFFF0), 1))
    write("bitmap", "image_size_too_small.dib", info_header(4, 4, 24, image_size=3) +
          rows(4, 4, 24))
    write("bitmap", "colours_used_300.dib", info_header(2, 2, 8, 300) + palette + rows(2, 2, 8))


# --- Panel configurations ---------------------------------------------------

def panel_seeds(repository):
    for name in ("twin_panel", "dual_engine"):
        with open(os.path.join(repository, "examples", name, "panel.cfg"), "rb") as real:
            write("panel_config", name + ".cfg", real.read())
    traps = {
        "long_line.cfg": b"[Window00]\ngauge00=rmi!RMI, 1, 2, 3" + b" " * 300 + b"\n",
        "missing_fields.cfg": b"[Window00]\ngauge00=rmi!RMI, 1\n",
        "bad_numbers.cfg": b"[Window00]\ngauge00=rmi!RMI, x, 2e9, 99999999999999999999\n",
        "negative_size.cfg": b"[Window00]\nsize_mm=-5,0\ngauge00=rmi!RMI, -1, -1, -100, 0\n",
        "no_module.cfg": b"[Window00]\ngauge00=!, 1, 2, 3\ngauge01=rmi, 1, 2, 3\n",
        "unterminated_section.cfg": b"[Window00\ngauge00=rmi!RMI, 1, 2, 3\n",
        "no_section.cfg": b"gauge00=rmi!RMI, 1, 2, 3\n",
        "crlf_and_comments.cfg": b"; panel\r\n[Window01]\r\nbackground_color=1,2,3\r\n"
                                 b"gauge07=cht!CHT_Gauge,1,2,3,4 ; note\r\n",
        "colour_out_of_range.cfg": b"[Window00]\nbackground_color=256,-1,3,4\n",
        "duplicate_keys.cfg": b"[Window00]\ngauge00=rmi!RMI,1,2,3\ngauge00=rmi!RMI,4,5,6\n",
        "bytes_not_text.cfg": b"[Window00]\ngauge00=\xff\xfe\x00!\x80, 1, 2, 3\n",
        "slash_comments_lower_case.cfg": b"// panel\n[window00] // main\n"
                                         b"gauge00=../m//x.so!G, 1, 2, 3 // a//b\n//\n",
        "sizes_at_the_limits.cfg": b"[Window00]\nsize_mm=16384,16385\n"
                                   b"gauge00=rmi!RMI, -16384, 16384, 16384, 1\n"
                                   b"gauge01=rmi!RMI, 2000000000, 0, 100000\n",
    }
    for name, text in traps.items():
        write("panel_config", name, text)


# --- gaugeview command lines (arguments separated by zero bytes) -------------

def command_line_seeds():
    lines = {
        "render.args": ["render", "deicer_pressure", "--set", "152=32770", "--click", "10,20",
                        "--scale", "2", "--night", "-o", "out.png"],
        "panel.args": ["panel", "panel.cfg", "--window", "3", "--scale", "0.5", "-o", "p.png"],
        "info.args": ["info", "rmi"],
        "record.args": ["render", "cabin_sound", "--record", "a.wav", "--seconds", "1e308",
                        "-o", "x.png"],
        "bad_scale.args": ["render", "m", "--scale", "-0", "-o", "x.png"],
        "bad_click.args": ["render", "m", "--click", "-2147483649,2147483648", "-o", "x.png"],
        "setting_by_name.args": ["render", "m", "--set", "engine1_rpm=nan", "--set", "=",
                                 "--set", "4294967296=1", "-o", "x.png"],
        "no_command.args": ["--help"],
        "window_out_of_range.args": ["panel", "p.cfg", "--window", "100", "-o", "x.png"],
        "version_and_list.args": ["--version", "list", "--modules", "."],
        "unknown_command.args": ["frobnicate", "-o", "-"],
        "outputs.args": ["render", "m", "-o", "-", "--record", "-", "--seconds", "inf",
                         "--scale", "1e-9"],
    }
    for name, arguments in lines.items():
        write("command_line", name, b"\0".join(a.encode() for a in arguments))


# --- A flight feed's packets and mappings ----------------------------------

# The packet target's first byte picks the protocol: the shipped one (0) or
# the one written with text around its numbers (1).
SHIPPED_PROTOCOL = b"\0"
WORDED_PROTOCOL = b"\1"
# Packets of the shipped flight at these times: low power, the run-up, the
# turn, the panel lights on, back to cruise power.
FLIGHT_SECONDS = (0, 20, 55, 75, 100)


def flight_packets(repository):
    """Packets of the shipped recording near FLIGHT_SECONDS, as sent."""
    path = os.path.join(repository, "examples", "flightgear", "flight.fgrec")
    with open(path, "rb") as recording:
        lines = recording.read().split(b"\n")[2:]
    packets = []
    wanted = list(FLIGHT_SECONDS)
    for line in lines:
        if not line or not wanted:
            continue
        seconds, packet = line.split(b" ", 1)
        if float(seconds) >= wanted[0]:
            packets.append(packet + b"\n")
            wanted.pop(0)
    return packets


def feed_packet_seeds(repository):
    packets = flight_packets(repository)
    for seconds, packet in zip(FLIGHT_SECONDS, packets):
        write("feed_packet", f"flight_at_{seconds}s.packet", SHIPPED_PROTOCOL + packet)
    good = packets[2]
    fields = good.rstrip(b"\n").split(b",")

    def shipped(values):
        return SHIPPED_PROTOCOL + b",".join(values) + b"\n"

    traps = {
        "no_line_separator.packet": SHIPPED_PROTOCOL + good.rstrip(b"\n"),
        "empty.packet": SHIPPED_PROTOCOL,
        "two_lines.packet": SHIPPED_PROTOCOL + good + good,
        "crlf.packet": SHIPPED_PROTOCOL + good.rstrip(b"\n") + b"\r\n",
        "one_field_short.packet": shipped(fields[:-1]),
        "one_field_over.packet": shipped(fields + [b"1"]),
        "empty_field.packet": shipped(fields[:3] + [b""] + fields[4:]),
        "nan_and_inf.packet": shipped([b"nan", b"-inf"] + fields[2:]),
        "beyond_a_double.packet": shipped([b"1e400"] + fields[1:]),
        "hexadecimal.packet": shipped([b"0x1p4"] + fields[1:]),
        "spaces.packet": shipped([b" 1", b"2 "] + fields[2:]),
        "zero_byte.packet": shipped([b"1\0"] + fields[1:]),
        "signs_and_exponents.packet": shipped([b"+1e+3", b"-.5", b"5.", b"-0"] + fields[4:]),
        "too_large.packet": SHIPPED_PROTOCOL + b"1," * 4100 + b"1\n",
        "worded.packet": WORDED_PROTOCOL + b"V=2300\t|88.50 kt\t|(270.5)\t|0.700\r\n",
        "worded_missing_text.packet": WORDED_PROTOCOL + b"2300\t|88.50\t|270.5\t|0.700\r\n",
        "worded_separator_split.packet": WORDED_PROTOCOL + b"V=2300\t88.50 kt|(270.5)\t|0.7\r\n",
        "worded_line_inside.packet": WORDED_PROTOCOL + b"V=2300\r\n\t|88.50 kt\t|(1)\t|0\r\n",
    }
    for name, data in traps.items():
        write("feed_packet", name, data)


def feed_mapping_seeds(repository):
    path = os.path.join(repository, "examples", "flightgear", "twin_panel.map")
    with open(path, "rb") as real:
        shipped = real.read()
    write("feed_mapping", "twin_panel.map", shipped)
    # The two other ways for engine 2: mirrored from engine 1, or a twin's own.
    lines = shipped.split(b"\n")
    mirrored = [line[2:] if line.startswith(b"# engine2_") and b"eng1_" in line else line
                for line in lines]
    twin = [line[2:] if line.startswith(b"# engine2_") and b"eng2_" in line else line
            for line in lines]
    write("feed_mapping", "engine2_mirrored.map", b"\n".join(mirrored))
    write("feed_mapping", "engine2_twin.map", b"\n".join(twin))
    traps = {
        "unknown_field.map": b"engine1_rpm = eng3_rpm rpm\n",
        "unknown_variable.map": b"engine9_rpm = eng1_rpm rpm\n",
        "kept_by_the_host.map": b"ticks = eng1_rpm count\n",
        "unit_of_another_quantity.map": b"engine1_rpm = eng1_rpm psi\n",
        "named_twice.map": b"engine1_rpm = eng1_rpm rpm\nENGINE1_RPM = eng2_rpm rpm\n",
        "night_twice.map": b"night = panel_lights\nnight = cowl1_norm\n",
        "difference.map": b"bearing2 = vor1_bearing_deg - heading_true_deg deg\n",
        "difference_without_unit.map": b"bearing2 = vor1_bearing_deg - heading_true_deg\n",
        "no_equals.map": b"engine1_rpm eng1_rpm rpm\n",
        "crlf_tabs_comments.map": b"# c\r\n\tengine1_rpm\t=\teng1_rpm\trpm # x\r\n\r\n",
        "level_before_capacity.map": b"left_main_tank_level = tank0_gal gal\n"
                                     b"left_main_tank_capacity = tank0_capacity_gal gal\n",
        "level_without_capacity.map": b"right_main_tank_level = tank1_gal gal\n",
        "angles_in_radians.map": b"heading = heading_mag_deg rad\nbearing1 = adf_bearing_deg rad\n",
        "bytes_not_text.map": b"engine1_rpm\xff = \x80eng1_rpm\x00 rpm\n",
        "no_final_newline.map": b"suction = suction_inhg inHg",
    }
    for name, data in traps.items():
        write("feed_mapping", name, data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    art = sys.argv[1]
    repository = os.path.dirname(os.path.dirname(HERE))
    wave_seeds(art)
    bitmap_seeds(art)
    panel_seeds(repository)
    command_line_seeds()
    feed_packet_seeds(repository)
    feed_mapping_seeds(repository)


if __name__ == "__main__":
    main()
