# The classical tests and the correlations of "Zeilen auswerten" and of the category tests, as the
# batch runner shows them, against R's stats on a random table and on the dune sample: sign test and
# binomial test (binom.test, the binomial test against the overall share), signed-rank and rank-sum
# tests (wilcox.test with its defaults: exact without ties, else the normal approximation corrected for
# ties and continuity) and the correlations with their t-tests (cor, cor.test). Every p-value is
# one-sided, in the direction of the data.
args <- commandArgs(trailingOnly = TRUE)
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)))
source(file.path(here, "common.R"))
batch <- args[1]
dune <- args[2]
set.seed(20261211)
n <- 40
typ <- sample(c("a", "b"), n, replace = TRUE)
x <- round(rnorm(n, 0.3), 6)
y <- round(x + rnorm(n), 6)
# Ties without zeros, and covers full of tied zeros.
t <- sample(c(-3, -1.5, 1, 2, 2.5, 4), n, replace = TRUE)
z <- ifelse(runif(n) < 0.6, 0, sample(1:5, n, replace = TRUE))
table <- tempfile(fileext = ".tab")
row <- function(type, name, v) paste(c(type, name, "", v), collapse = ";")
writeLines(c(row("T", "Typ", typ), row("F", "x", x), row("F", "y", y), row("F", "t", t), row("F", "z", z),
             row("A", "s", rep("", n))),
           table)

windows <- function(marked, statement, file = table, species = NULL) {
  marks <- if (is.null(species)) c("--mark-header-rows", marked) else c("--mark-rows", species)
  out <- system2(batch, c("--print-windows", marks, "--cursor", if (is.null(species)) "2,1,1" else "4,1,1",
                          "--run", shQuote(statement), file), stdout = TRUE, stderr = FALSE)
  out[!startsWith(out, "==")]
}
side <- function(statistic, centre) if (statistic >= centre) "greater" else "less"
signed_rank <- function(v) {
  v <- v[v != 0]
  r <- rank(abs(v))
  suppressWarnings(wilcox.test(v, alternative = side(sum(r[v > 0]), length(v) * (length(v) + 1) / 4))$p.value)
}
rank_sum <- function(g, r) {
  w <- sum(rank(c(g, r))[seq_along(g)])
  suppressWarnings(wilcox.test(g, r, alternative = side(w, length(g) * (length(g) + length(r) + 1) / 2))$p.value)
}
sign_test <- function(v) {
  k <- sum(v > 0) + ceiling(sum(v == 0) / 2)
  binom.test(k, length(v), alternative = if (2 * k >= length(v)) "greater" else "less")$p.value
}
field <- function(lines, name, k) {
  line <- lines[startsWith(lines, paste0(name, ";"))]
  if (length(line) != 1) stop("no single line ", name, " in ", paste(lines, collapse = " | "))
  as.numeric(strsplit(line, ";", fixed = TRUE)[[1]][k + 1])
}

failures <- 0
check <- function(what, got, want, digits = 8) {
  if (abs(got - want) <= 0.6 * 10^-digits) {
    cat("ok:", what, "\n")
  } else {
    cat("FAILED:", what, "got", got, "want", want, "\n")
    failures <<- failures + 1
  }
}

# Against 0: sign test and signed-rank test, exact for x, with ties for t; the sign test counts half the
# zeros of z as positive.
zero <- windows("2,4,5", "Berechnen Zeilen*auswerten;#000000001 #11000000000000 ")
check("sign test", field(zero, "x", 1), sign_test(x))
check("sign test with zeros", field(zero, "z", 1), sign_test(z))
check("signed-rank test", field(zero, "x", 2), signed_rank(x))
check("signed-rank test with ties", field(zero, "t", 2), signed_rank(t))

# Association of x and y: the t-test of Pearson's r, of Spearman's r, and both coefficients.
cor <- windows("2,3", "Berechnen Zeilen*auswerten;#00000001 #001100110")
r <- cor(x, y)
rs <- cor(x, y, method = "spearman")
tp <- function(r) pt(r * sqrt((n - 2) / (1 - r^2)), n - 2, lower.tail = r < 0)
check("t-test of Pearson's r", field(cor, "x - y", 1), tp(r))
check("t-test of Spearman's r", field(cor, "x - y", 2), tp(rs))
check("Pearson's r", field(cor, "x - y", 3), r)
check("Spearman's r", field(cor, "x - y", 4), rs)

# Category "a" of Typ against the rest: binomial and rank-sum test, the latter with tied zeros for z.
cat_lines <- windows("2,5", "Berechnen Kategorienweise*Berechnungen Tests;#1 1 #110000000000000")
for (v in c("x", "z")) {
  values <- get(v)
  group <- values[typ == "a"]
  rest <- values[typ != "a"]
  j <- sum(group > 0)
  share <- mean(values > 0)
  check(paste("binomial test", v), field(cat_lines, paste0("A;", v), 2),
        binom.test(j, length(group), p = share, alternative = side(j / length(group), share))$p.value)
  check(paste("rank-sum test", v), field(cat_lines, paste0("A;", v), 3), rank_sum(group, rest))
}

# Trifolium pratense (present or absent) of the dune sample by Management: each category against the
# rest and against each other.
management <- header_row(dune, "Management")
present <- as.numeric(read_table(dune)[, "Trifolium pratense"] > 0)
species <- which(colnames(read_table(dune)) == "Trifolium pratense")
dune_lines <- windows(NULL, "Berechnen Kategorienweise*Berechnungen Tests;#1 4 #1 #01", dune, species)
check("rank-sum test HF against the rest", field(dune_lines, "HF;Trifolium pratense", 2),
      rank_sum(present[management == "HF"], present[management != "HF"]))
check("rank-sum test BF against HF", field(dune_lines, "BF vs. HF;Trifolium pratense", 2),
      rank_sum(present[management == "BF"], present[management == "HF"]))
cat("done,", failures, "failed\n")
quit(status = if (failures == 0) 0 else 1)
