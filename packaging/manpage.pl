#!/usr/bin/perl
# Writes a manual page from its UTF-8 source so that groff reads it in any locale and shows every word on any
# terminal. @VERSION@ and @DATE@ are filled in; every character past ASCII becomes a \[uXXXX] escape, which
# groff reads whatever the locale's encoding; and each Cyrillic letter the page uses gets a Latin spelling for
# a device that has no glyph for it (the ASCII terminal of the POSIX locale), so that a word is spelt out
# there instead of lost. Perl alone, as Debian always has it.
#
#   perl manpage.pl VERSION DATE SOURCE PAGE
use strict;
use warnings;
use utf8;

my ($version, $date, $source, $page) = @ARGV;
die "usage: $0 VERSION DATE SOURCE PAGE\n" unless defined $page;

# Russian in Latin letters, as passports spell it; the hard and the soft sign become quotation marks, so
# that no letter is silently dropped.
my %latin = (
    'А' => 'A', 'Б' => 'B', 'В' => 'V', 'Г' => 'G', 'Д' => 'D', 'Е' => 'E', 'Ё' => 'Yo', 'Ж' => 'Zh',
    'З' => 'Z', 'И' => 'I', 'Й' => 'Y', 'К' => 'K', 'Л' => 'L', 'М' => 'M', 'Н' => 'N', 'О' => 'O',
    'П' => 'P', 'Р' => 'R', 'С' => 'S', 'Т' => 'T', 'У' => 'U', 'Ф' => 'F', 'Х' => 'Kh', 'Ц' => 'Ts',
    'Ч' => 'Ch', 'Ш' => 'Sh', 'Щ' => 'Shch', 'Ъ' => '\(dq', 'Ы' => 'Y', 'Ь' => '\(aq', 'Э' => 'E',
    'Ю' => 'Yu', 'Я' => 'Ya',
);
for my $upper (keys %latin) {
    my $spelt = $latin{$upper};
    $latin{lc $upper} = $spelt =~ /^\\/ ? $spelt : lc $spelt;
}

open my $in, '<:raw', $source or die "$source: $!\n";
my $text = do { local $/; <$in> };
close $in;
utf8::decode($text) or die "$source: not UTF-8\n";
$text =~ s/\@VERSION\@/$version/g;
$text =~ s/\@DATE\@/$date/g;
die "$source: an unknown \@NAME\@ is left\n" if $text =~ /\@[A-Z]+\@/;

my %used = map { $_ => 1 } $text =~ /([^\x00-\x7F])/g;
my $fallbacks = '';
for my $c (sort keys %used) {
    next unless $c =~ /\p{Cyrillic}/;
    die sprintf("%s: no Latin spelling for U+%04X\n", $source, ord $c) unless exists $latin{$c};
    $fallbacks .= sprintf(".fchar \\[u%04X] %s\n", ord $c, $latin{$c});
}
$fallbacks = ".\\\" Latin letters where the device has no Cyrillic ones\n$fallbacks" if $fallbacks;

# The NAME section, the first, stays as it is written: mandb and lexgrog read the whatis line from the
# source and know no escapes. Its coding tag tells man, through preconv, what it is written in.
my ($before, $name, $after) = $text =~ /\A(.*?)(^\.SH [^\n]*\n.*?)(^\.SH .*)\z/ms
    or die "$source: no NAME section with another after it\n";
s/([^\x00-\x7F])/sprintf('\\[u%04X]', ord $1)/ge for $before, $after;
my $tag = $name =~ /[^\x00-\x7F]/ ? ".\\\" -*- coding: UTF-8 -*-\n" : '';
# The preprocessor line, where there is one, must stay the first, and the coding tag within the first two.
my $first = $before =~ s/\A('\\" [a-z]+\n)// ? $1 : '';

my $out_text = $first . $tag . $fallbacks . $before . $name . $after;
utf8::encode($out_text);
open my $out, '>:raw', "$page.tmp" or die "$page.tmp: $!\n";
print $out $out_text or die "$page.tmp: $!\n";
close $out or die "$page.tmp: $!\n";
rename "$page.tmp", $page or die "$page: $!\n";
