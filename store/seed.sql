-- Starting data of a new household: the system row, two accounts and everyday categories.
INSERT INTO sys_sys (id, isuser, ispwd, isji) VALUES (1, '', '', 0);

INSERT INTO s_zhanghu (z_name, z_zero, z_other) VALUES ('现金', 0, '');
INSERT INTO s_zhanghu (z_name, z_zero, z_other) VALUES ('银行卡', 0, '');

INSERT INTO s_fl_s (f_id, f_name) VALUES (0, '工资收入');
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '工资' FROM s_fl_s WHERE f_name = '工资收入';
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '奖金' FROM s_fl_s WHERE f_name = '工资收入';
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '加班费' FROM s_fl_s WHERE f_name = '工资收入';
INSERT INTO s_fl_s (f_id, f_name) VALUES (0, '投资收入');
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '利息' FROM s_fl_s WHERE f_name = '投资收入';
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '股票基金' FROM s_fl_s WHERE f_name = '投资收入';
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '理财收益' FROM s_fl_s WHERE f_name = '投资收入';
INSERT INTO s_fl_s (f_id, f_name) VALUES (0, '其他收入');
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '红包礼金' FROM s_fl_s WHERE f_name = '其他收入';
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '报销' FROM s_fl_s WHERE f_name = '其他收入';
INSERT INTO s_fl_s (f_id, f_name) SELECT id, '兼职收入' FROM s_fl_s WHERE f_name = '其他收入';

INSERT INTO s_fl_z (f_id, f_name) VALUES (0, '餐饮');
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '早餐' FROM s_fl_z WHERE f_name = '餐饮';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '午餐' FROM s_fl_z WHERE f_name = '餐饮';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '晚餐' FROM s_fl_z WHERE f_name = '餐饮';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '买菜' FROM s_fl_z WHERE f_name = '餐饮';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '水果零食' FROM s_fl_z WHERE f_name = '餐饮';
INSERT INTO s_fl_z (f_id, f_name) VALUES (0, '交通');
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '公交地铁' FROM s_fl_z WHERE f_name = '交通';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '打车' FROM s_fl_z WHERE f_name = '交通';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '加油' FROM s_fl_z WHERE f_name = '交通';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '停车费' FROM s_fl_z WHERE f_name = '交通';
INSERT INTO s_fl_z (f_id, f_name) VALUES (0, '居住');
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '房租房贷' FROM s_fl_z WHERE f_name = '居住';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '物业费' FROM s_fl_z WHERE f_name = '居住';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '水电燃气' FROM s_fl_z WHERE f_name = '居住';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '宽带话费' FROM s_fl_z WHERE f_name = '居住';
INSERT INTO s_fl_z (f_id, f_name) VALUES (0, '购物');
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '服装鞋帽' FROM s_fl_z WHERE f_name = '购物';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '日用品' FROM s_fl_z WHERE f_name = '购物';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '家电数码' FROM s_fl_z WHERE f_name = '购物';
INSERT INTO s_fl_z (f_id, f_name) VALUES (0, '医疗');
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '看病' FROM s_fl_z WHERE f_name = '医疗';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '药品' FROM s_fl_z WHERE f_name = '医疗';
INSERT INTO s_fl_z (f_id, f_name) VALUES (0, '教育');
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '学费' FROM s_fl_z WHERE f_name = '教育';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '书籍' FROM s_fl_z WHERE f_name = '教育';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '培训' FROM s_fl_z WHERE f_name = '教育';
INSERT INTO s_fl_z (f_id, f_name) VALUES (0, '娱乐');
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '电影演出' FROM s_fl_z WHERE f_name = '娱乐';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '旅游' FROM s_fl_z WHERE f_name = '娱乐';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '运动健身' FROM s_fl_z WHERE f_name = '娱乐';
INSERT INTO s_fl_z (f_id, f_name) VALUES (0, '人情');
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '红包礼金' FROM s_fl_z WHERE f_name = '人情';
INSERT INTO s_fl_z (f_id, f_name) SELECT id, '请客吃饭' FROM s_fl_z WHERE f_name = '人情';

INSERT INTO s_yushuan (f_id) SELECT id FROM s_fl_z WHERE f_id = 0 AND id NOT IN (SELECT f_id FROM s_yushuan);
