#!/usr/bin/env perl
# Compares what a tmux pane shows (capture-pane -p -e -N) with a headless screen dump of the same
# run (--dump both: 25 text lines, then 25 attribute lines), cell by cell: the glyph and the PC
# attribute the terminal's colours stand for. Cells right of column 80 and below row 25 must be
# blank. Cells drawn with the terminal's line-drawing set (between SO and SI in the capture) are
# read as the lines tmux shows for them. Prints every difference (up to 30) and exits 1 when
# there is any.
#
#   compare_screen.pl CAPTURE DUMP COLOURS [CHARACTERS]
#     COLOURS: 16 (bright colours are colours 8..15), 8 (bright is bold) or 0 (a terminal
#       without colours: attributes are not compared)
#     CHARACTERS: utf8 (the default: every glyph exact) or ascii (a locale without UTF-8: ASCII
#       exact, frames any line drawing, other characters any stand-in)
use strict;
use warnings;
use utf8;

my ($capture_file, $dump_file, $colours, $characters) = @ARGV;
die "usage: compare_screen.pl CAPTURE DUMP 16|8|0 [utf8|ascii]\n" unless defined $colours;
$characters //= 'utf8';

# What tmux shows for the letters of the VT100 line-drawing set.
my %line_drawing = (
  '`' => '◆', a => '▒', f => '°', g => '±', j => '┘', k => '┐', l => '┌', m => '└', n => '┼',
  o => '⎺', p => '⎻', q => '─', r => '⎼', s => '⎽', t => '├', u => '┤', v => '┴', w => '┬',
  x => '│', y => '≤', z => '≥', '{' => 'π', '|' => '≠', '}' => '£', '~' => '·', '0' => '█',
  '+' => '→', ',' => '←', '-' => '↑', '.' => '↓',
);
sub is_frame { my ($g) = @_; return $g =~ /^[\x{2500}-\x{257F}]$/ }

sub read_lines {
  my ($file) = @_;
  open(my $in, '<:encoding(UTF-8)', $file) or die "cannot read $file: $!\n";
  my @lines = <$in>;
  chomp @lines;
  return @lines;
}

my @dump = read_lines($dump_file);
die "the dump has " . scalar(@dump) . " lines, not at least 50\n" if @dump < 50;
@dump = @dump[-50 .. -1];
my @want_text = @dump[0 .. 24];
my @want_attr = @dump[25 .. 49];

# The terminal's colour number of PC colour n, and back (the map is its own inverse).
my @ansi = (0, 4, 2, 6, 1, 5, 3, 7);

my @shown;  # rows of cells: [glyph, attr or undef when a colour is the default]
my %pen = (fg => -1, bg => -1, bold => 0, blink => 0);
my $alternate = 0;  # between SO and SI
for my $line (read_lines($capture_file)) {
  my @cells;
  while (length $line) {
    if ($line =~ s/^\x0E//) { $alternate = 1; next }
    if ($line =~ s/^\x0F//) { $alternate = 0; next }
    if ($line =~ s/^\e\[([0-9;]*)m//) {
      my @p = split /;/, $1, -1;
      @p = (0) unless @p;
      while (@p) {
        my $n = shift @p;
        $n = 0 if $n eq '';
        if ($n == 0) { %pen = (fg => -1, bg => -1, bold => 0, blink => 0) }
        elsif ($n == 1) { $pen{bold} = 1 }
        elsif ($n == 22) { $pen{bold} = 0 }
        elsif ($n == 5) { $pen{blink} = 1 }
        elsif ($n == 25) { $pen{blink} = 0 }
        elsif ($n >= 30 && $n <= 37) { $pen{fg} = $n - 30 }
        elsif ($n == 39) { $pen{fg} = -1 }
        elsif ($n >= 40 && $n <= 47) { $pen{bg} = $n - 40 }
        elsif ($n == 49) { $pen{bg} = -1 }
        elsif ($n >= 90 && $n <= 97) { $pen{fg} = $n - 90 + 8 }
        elsif ($n == 38 || $n == 48) {
          my $kind = shift @p // 0;
          my $value = $kind == 5 ? (shift @p // 0) : -2;
          $pen{$n == 38 ? 'fg' : 'bg'} = $value;
        }
        # underline, reverse and the like: not shown by the colour adapter's attributes
      }
      next;
    }
    if ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) { next }
    my $glyph = substr($line, 0, 1, '');
    $glyph = $line_drawing{$glyph} // $glyph if $alternate;
    my $attr;
    if ($pen{fg} >= 0 && $pen{bg} >= 0 && $pen{bg} < 8 && $pen{fg} < 16) {
      my $fg = $ansi[$pen{fg} & 7] | (($pen{fg} >= 8 || ($colours == 8 && $pen{bold})) ? 8 : 0);
      $attr = $fg | ($ansi[$pen{bg}] << 4) | ($pen{blink} ? 0x80 : 0);
    }
    push @cells, [$glyph, $attr];
  }
  push @shown, \@cells;
}

my @report;
for my $row (0 .. $#shown) {
  my @cells = @{$shown[$row]};
  for my $column (0 .. $#cells) {
    my ($glyph, $attr) = @{$cells[$column]};
    if ($row >= 25 || $column >= 80) {
      push @report, sprintf("row %d column %d: '%s' outside the 80 x 25 screen", $row + 1,
                            $column + 1, $glyph) if $glyph ne ' ';
    }
  }
}
for my $row (0 .. 24) {
  my @want = split //, $want_text[$row];
  for my $column (0 .. 79) {
    my $want_glyph = $want[$column] // ' ';
    my $want_attr = hex(substr($want_attr[$row], $column * 2, 2));
    my $cell = $shown[$row] ? $shown[$row][$column] : undef;
    my ($glyph, $attr) = $cell ? @$cell : (' ', undef);
    my $same_glyph = $glyph eq $want_glyph;
    if ($characters eq 'ascii' && $want_glyph =~ /[^\x20-\x7E]/) {
      $same_glyph = is_frame($want_glyph) ? is_frame($glyph) : 1;
    }
    my $ok = $same_glyph && ($colours == 0 || (defined $attr && $attr == $want_attr));
    next if $ok;
    push @report, sprintf("row %d column %d: expected '%s' %02X, shown '%s' %s", $row + 1,
                          $column + 1, $want_glyph, $want_attr, $glyph,
                          defined $attr ? sprintf('%02X', $attr) : 'default colours');
  }
}
binmode STDOUT, ':encoding(UTF-8)';
if (@report) {
  my $count = @report;
  splice @report, 30 if @report > 30;
  print "$_\n" for @report;
  print "$count differences\n";
  exit 1;
}
exit 0;
