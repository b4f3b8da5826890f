#!/usr/bin/perl
# Writes stand-ins for the art generator's files into a folder, for a build made before the
# art exists: a grey-ramp palette, three empty sprite containers (only the closing entry), a
# plain about picture and a one-colour icon. The saver builds and runs on them; it draws no tiles.
# Usage: make-placeholders.pl <folder> <file>...
use strict;
use warnings;

my ($dir, @wanted) = @ARGV;
die "usage: $0 folder file...\n" unless defined $dir;

sub put {
    my ($name, $bytes) = @_;
    open(my $fh, '>:raw', "$dir/$name") or die "$dir/$name: $!\n";
    print $fh $bytes;
    close $fh;
}

my %makers = (
    'palette.pal' => sub {
        my $entries = join '', map { pack('C4', $_, $_, $_, 0) } 0 .. 255;
        return 'RIFF' . pack('V', 1040) . 'PAL data' . pack('V', 1028) . pack('vv', 0x300, 256) . $entries;
    },
    'spriteset0.bin' => \&empty_set,
    'spriteset1.bin' => \&empty_set,
    'spriteset2.bin' => \&empty_set,
    'about.bmp' => sub {
        my ($w, $h) = (484, 316);
        my $stride = ($w + 3) & ~3;
        my $table = join '', map { pack('C4', $_, $_, $_, 0) } 0 .. 255;
        my $pixels = chr(124) x ($stride * $h);
        my $offset = 14 + 40 + 1024;
        return 'BM' . pack('VvvV', $offset + length($pixels), 0, 0, $offset)
            . pack('VllvvVVllVV', 40, $w, $h, 1, 8, 0, 0, 0, 0, 0, 0) . $table . $pixels;
    },
    'gridwitch.ico' => sub {
        my $size = 16;
        my $xor = pack('C4', 40, 120, 200, 255) x ($size * $size);
        my $and = "\0" x (4 * $size);
        my $image = pack('VllvvVVllVV', 40, $size, 2 * $size, 1, 32, 0, 0, 0, 0, 0, 0) . $xor . $and;
        return pack('vvv', 0, 1, 1) . pack('CCCCvvVV', $size, $size, 0, 0, 1, 32, length($image), 22) . $image;
    },
);

# A container holding only its closing entry: id 0, offset = the container's size (12).
sub empty_set { return pack('n', 1) . pack('nNnn', 0, 12, 0, 0); }

for my $name (@wanted) {
    die "no placeholder for $name\n" unless $makers{$name};
    put($name, $makers{$name}->());
}
