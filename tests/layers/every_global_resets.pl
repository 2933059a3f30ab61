#!/usr/bin/env perl
# Every mutable global of the toolkit and of the programs on it joins the reset registry on the
# line after its definition (TALMOR_RESET_EACH_RUN), so that each run of a program starts from
# the same state. Looks for namespace-scope variables: `inline` ones in headers and the g_ ones
# of sources; prints each one that does not join and fails.
# Usage: every_global_resets.pl FOLDER...
use strict;
use warnings;
use File::Find;

my @missing;
my @files;
find(sub { push @files, $File::Find::name if /\.(h|cpp)$/ }, @ARGV);
for my $file (sort @files) {
  open(my $in, '<', $file) or die "$file: $!";
  my @lines = <$in>;
  close $in;
  for my $i (0 .. $#lines) {
    my $line = $lines[$i];
    next if $line =~ /\b(constexpr|constinit|const|using|return)\b/;
    my $name;
    if ($line =~ /^inline\s+[\w:<>, ]+?\s+(\w+)\s*(=|\{|;)/) {
      $name = $1;
    } elsif ($line =~ /^[A-Za-z][\w:<>, ]*?\s+(g_\w+)\s*(=|\{|;)/) {
      $name = $1;
    }
    next unless defined $name;
    my $next = $i < $#lines ? $lines[$i + 1] : '';
    push @missing, "$file:" . ($i + 1) . ": $name" unless $next =~ /TALMOR_RESET_EACH_RUN\(\Q$name\E\)/;
  }
}
if (@missing) {
  print "globals that do not join the reset registry (add TALMOR_RESET_EACH_RUN(name) below):\n";
  print "  $_\n" for @missing;
  exit 1;
}
print "every global joins the reset registry\n";
