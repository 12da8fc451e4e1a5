// placeholder while the toolkit is written
